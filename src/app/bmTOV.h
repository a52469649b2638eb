#pragma once
// The start procedure: single instance, settings, catalogue, central
// connection, dialect, main window.
int Main(int argc, char** argv);
