// Writes the paint textures: colorbook_paintgen OUTPUT_DIR NAME... writes OUTPUT_DIR/NAME.png for
// each named texture (every texture when no name is given); --list prints the names it knows.
#include "tools/generator_main.h"
#include "tools/paintgen/textures.h"

int main(int argc, char** argv) {
  return tools::RunGenerator(argc, argv, "paintgen", "texture", ".png", paintgen::textures(),
                             [](const std::string& path, const auto& image, std::string& error) {
                               return paintgen::writePng(path, image, error);
                             });
}
