/*
 * Gives the screen facts their start-up values, which hold until the backend sets them.
 */
#include "platform/core/screen.h"

namespace engine {

int Screen::width = 540;
int Screen::height = 960;
float Screen::dpi = 0;
unsigned Screen::revision = 0;

}  // namespace engine
