/*
 * Wraps a few platform, cursor and sound manager calls for use from other subsystems, keeping no
 * state but the last cursor it made.
 */
#include "audio/shared_ops.h"

#include <SDL.h>

#include "core/file_layer.h"
#include "core/log.h"
#include "audio/sound_manager.h"
#include "gfx/image_file.h"
#include "platform/platform.h"

bool OpenWithShell(const std::string& url) {
    switch (PlatformOpenUrl(url)) {
        case TPlatformOpenResult::Started:
            return true;
        case TPlatformOpenResult::Refused:
            LogPrintf(GetLog(), "OpenWithShell refused: %s", url.c_str());
            return false;
        case TPlatformOpenResult::NotStarted:
            LogPrintf(GetLog(), "OpenWithShell: xdg-open could not be started");
            return false;
    }
    return false;
}

void LoadCustomCursor(const std::string& fileName, int hotX, int hotY) {
    std::string path = "assets/" + fileName;
    if (path.find('.') == std::string::npos) path += ".png";
    SDL_Surface* image = FileExists(path) ? LoadImageFile(path) : nullptr;
    // The cursor made by the previous call is freed once it is no longer the current one.
    static SDL_Cursor* previous = nullptr;
    // SDL answers null for a null image, so a missing file leaves the present cursor in place.
    SDL_Cursor* cursor = SDL_CreateColorCursor(image, hotX, hotY);
    if (cursor != nullptr) {
        SDL_SetCursor(cursor);
        if (previous != nullptr) SDL_FreeCursor(previous);
        previous = cursor;
    }
    // SDL copies the pixels into the cursor, so the surface can go whether or not a cursor was
    // made.
    if (image != nullptr) SDL_FreeSurface(image);
}

void PlaySoundByName(const std::string& id) { GetSoundManager()->PlaySound(id); }

void PlaySoundIfNamed(const std::string& id) {
    // The existence check is needed because PlaySoundByName goes through GetSoundManager, which
    // would create a manager.
    if (!id.empty() && SoundManagerExists()) PlaySoundByName(id);
}
