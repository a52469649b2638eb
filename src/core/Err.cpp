#include "core/Err.h"

ErrObject& Err()
{
    static ErrObject err;
    return err;
}
