// The start procedure as a program of its own, copied by tests into a
// folder of their own (its settings file sits beside it).
#include "startup/bmTOV.h"

int main(int argc, char** argv)
{
    return Main(argc, argv);
}
