// Included by the file that defines main(): on platforms where SDL starts the program (phones,
// Windows) it renames main so that SDL's own entry point calls it.
#pragma once

#include <SDL_main.h>
