// The page's address as the game may read it: one parameter of its query string
// (`?edition=family`), decoded; empty when the address has none.
#pragma once

#include <string>

namespace engine::web_page {

std::string QueryParameter(const char* name);

}  // namespace engine::web_page
