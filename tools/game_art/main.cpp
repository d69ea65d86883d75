/*
 * Keeps SDL_image's PNG support loaded around RunGameArt, whose result becomes the exit code.
 */
#include <SDL_image.h>

#include <string>
#include <vector>

#include "number_sheet.h"

int main(int argc, char** argv) {
    IMG_Init(IMG_INIT_PNG);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int result = RunGameArt(args);
    IMG_Quit();
    return result;
}
