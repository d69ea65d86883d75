/*
 * Hands the arguments, less the program name, to RunPicturePrep between SDL_image's start and
 * stop.
 */
#include <SDL_image.h>

#include <string>
#include <vector>

#include "prep_tool.h"

int main(int argc, char** argv) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int result = RunPicturePrep(args);
    IMG_Quit();
    return result;
}
