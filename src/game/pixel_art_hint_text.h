#pragma once
// A floating hint: one text picked at random from a list of terminology keys, on the hint
// background, fading in over 0.5 s, held for 3 s and fading out over 0.5 s; then it reports
// itself finished and its owner deletes it.

#include <cstdint>
#include <string>
#include <vector>

#include "data/xml.h"
#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "ui/simple_text_image.h"

class TPixelArtHintText : public DrawObject {
public:
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kHoldTime = 3.0f;
    // Where the text line lies on the background, and its size.
    static constexpr int32_t kTextInset = 37;
    static constexpr int32_t kTextWidth = 1025;
    static constexpr int32_t kTextHeight = 44;

    // The background's corner at (x, y); width and height are accepted and not used. A key
    // is picked by rand() from the list; an empty list shows no text (logged).
    TPixelArtHintText(const std::vector<std::string>& keys, int32_t x, int32_t y, int32_t width, int32_t height,
                      const std::string& fontId, const TColor4f& color);
    ~TPixelArtHintText() override;
    TPixelArtHintText(const TPixelArtHintText&) = delete;
    TPixelArtHintText& operator=(const TPixelArtHintText&) = delete;

    // Fading in, holding, fading out; answers the finished flag, set once it has faded out.
    bool Update(float seconds) override;
    // The background and the text at the alpha times the fade.
    void Draw(float parentAlpha) override;

    // 0 fading in, 1 holding, 2 fading out, 3 finished.
    int32_t GetState() const { return mState; }
    // The fade's alpha now.
    float GetFade() const { return mFade.value; }
    const TSimpleTextImage& GetLabel() const { return mLabel; }

private:
    TTween mFade;
    TTween mHold;
    StaticImage mBackground;
    TSimpleTextImage mLabel;
    int32_t mState = 0;
};
