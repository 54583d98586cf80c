// The three things a pointer does, as scripts and tests ask for them.
#pragma once

namespace engine {

enum class PointerAction { Down, Move, Up };

}  // namespace engine
