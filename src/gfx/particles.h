#pragma once
// Particle emitters described by INI files (TParticleSystem) and the simple drifting
// sprite particle (Particle).
//
// All emitter randomness comes from one shared table of 65536 values of a 15-bit
// generator (0 .. 32767), filled before main runs and read through one shared 16-bit
// cursor: rnd(lo, hi) = lo + (hi - lo) / 32767 * table[cursor++].

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/draw_params.h"
#include "gfx/static_image.h"
#include "gfx/texture.h"

class IniSection_t;

constexpr int32_t kParticleRandMax = 32767;
constexpr uint32_t kParticleTableSize = 65536;

// The 15-bit generator behind the table (and the area-texture tries, which read the
// generator itself rather than the table).
int32_t ParticleRand();
// Test hook: reseeds the generator, refills the table from it, puts the cursor at 0 and
// the shared texture-rectangle counter at 0.
void SeedParticleRandom(uint32_t seed);
// The table value under the cursor, then the cursor moves on (wrapping at 65536).
int32_t NextParticleTableValue();
uint16_t GetParticleCursor();
void SetParticleCursor(uint16_t cursor);
int32_t GetParticleTableValue(uint16_t index);

// The crossing test over the edges between consecutive points (the last point is not
// joined back to the first), in integer arithmetic.
struct TParticlePoint {
    int32_t x = 0;
    int32_t y = 0;
};
bool PointInParticlePolygon(const std::vector<TParticlePoint>& polygon, int32_t x, int32_t y);

// One live particle: 27 values of 32 bits.
struct TParticle {
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float gravity = 0.0f;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
    float spin = 0.0f;
    float spinDelta = 0.0f;
    float size = 0.0f;
    float sizeDelta = 0.0f;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
    float redDelta = 0.0f;
    float greenDelta = 0.0f;
    float blueDelta = 0.0f;
    float alphaDelta = 0.0f;
    float age = 0.0f;
    float lifeSpan = 0.0f;
    int32_t rectX = 0;
    int32_t rectY = 0;
    int32_t rectW = 0;
    int32_t rectH = 0;
    int32_t centerX = -1;
    int32_t centerY = -1;
};

struct TParticleRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// The emitter parameters of the INI section "Default" (key names beside each field).
struct TParticleEmitterInfo {
    int32_t emission = 50;            // nEmission: particles per second
    float lifetime = -1.0f;           // fLifetime: seconds of emission, -1 for ever
    float particleLifeMin = 1.0f;     // fParticleLifeMin
    float particleLifeMax = 3.0f;     // fParticleLifeMax
    float direction = 3.14159265f;    // fDirection (radians)
    float spread = 3.14159265f;       // fSpread (radians)
    bool relative = false;            // bRelative (stored only)
    float speedMin = 1.0f;            // fSpeedMin
    float speedMax = 1.0f;            // fSpeedMax
    float gravityMin = 0.0f;          // fGravityMin
    float gravityMax = 0.0f;          // fGravityMax
    float radialAccelMin = 0.0f;      // fRadialAccelMin
    float radialAccelMax = 0.0f;      // fRadialAccelMax
    float tangentialAccelMin = 0.0f;  // fTangentialAccelMin
    float tangentialAccelMax = 0.0f;  // fTangentialAccelMax
    float sizeStart = 1.0f;           // fSizeStart
    float sizeEnd = 1.0f;             // fSizeEnd
    float sizeVar = 0.5f;             // fSizeVar
    float spinStart = 0.0f;           // fSpinStart
    float spinEnd = 0.0f;             // fSpinEnd
    float spinVar = 0.0f;             // fSpinVar
    float colorStart[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // colColorStartR, G, B, A
    float colorEnd[4] = {0.0f, 0.0f, 0.0f, 0.0f};    // colColorEndR, G, B, A
    float colorVar = 0.5f;            // fColorVar
    float alphaVar = 0.5f;            // fAlphaVar
    int32_t drawMode = 0;             // iDrawMode: 0 alpha blending, else additive
};

class TParticleSystem {
public:
    static constexpr int32_t kMaxParticles = 500;

    enum AreaType : int32_t {
        kAreaPoint = 0,
        kAreaRect = 1,
        kAreaEllipse = 2,
        kAreaTexture = 3,
        kAreaPolygon = 4,
    };

    // Loads the emitter file (the section "Default"); the emitter starts stopped.
    TParticleSystem(const std::string& emitterFile, const TTextureHandle& areaTexture);
    TParticleSystem(const TParticleSystem&) = delete;
    TParticleSystem& operator=(const TParticleSystem&) = delete;
    ~TParticleSystem();

    // Reads the parameters from an INI file's section "Default"; false (defaults kept)
    // without that section.
    bool Load(const std::string& emitterFile);
    bool LoadSection(const IniSection_t& section);

    // Owners call both, in this order, for every non-zero step.
    void Update(float seconds);
    void MoveParticles(float seconds);
    void Render(float alpha, float offsetX, float offsetY);

    // Area type 4: the points' bounding box gives the area size; the points are kept
    // relative to its top-left corner.
    void SetEmissionPolygon(const std::vector<TParticlePoint>& points);
    // Starting, as owners do it: both locations at the point, emitting, and ageing unless
    // the lifetime is endless.
    void Start(float x, float y);
    // Moves the emitter; the next update spreads its births over the way from the old spot.
    void SetLocation(float x, float y) {
        locationX = x;
        locationY = y;
    }

    int32_t GetParticleCount() const { return mCount; }
    const TParticle& GetParticle(int32_t index) const { return mParticles[index]; }
    TParticle& GetParticle(int32_t index) { return mParticles[index]; }
    const std::vector<TParticleRect>& GetTextureRects() const { return mRects; }
    const TTextureHandle& GetImageTexture() const { return mImage; }
    const std::string& GetImageFile() const { return mImageFile; }
    const std::vector<TParticlePoint>& GetPolygon() const { return mPolygon; }

    // Set by the owner directly.
    bool stopped = true;
    TParticleEmitterInfo info;
    bool randomRect = true;
    bool useColor = true;
    int32_t areaType = kAreaPoint;
    float areaSizeX = 0.0f;
    float areaSizeY = 0.0f;
    float age = 0.0f;
    float emissionRemainder = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    float locationX = 0.0f;
    float locationY = 0.0f;
    float extraOffsetX = 0.0f;
    float extraOffsetY = 0.0f;

private:
    void Emit(TParticle& p);
    void AreaOffset(float& x, float& y);
    bool RectInsideImage(int32_t x, int32_t y, int32_t w, int32_t h) const;

    TTextureHandle mImage;
    TTextureHandle mAreaTexture;
    std::string mImageFile;
    std::vector<TParticleRect> mRects;
    std::vector<TParticlePoint> mPolygon;
    int32_t mCount = 0;
    TParticle mParticles[kMaxParticles];
};

// A drifting sprite that fades out over ten updates (its life falls by 0.1 per update)
// and can flip through the frames of a sprite sheet row. Its position and angle are the
// DrawObject's (the angle is drawn negated).
class Particle : public DrawObject {
public:
    Particle(float x, float y, float velocityY, const std::string& imageName, int32_t sheetX, int32_t sheetY,
             int32_t frameWidth, int32_t frameHeight);
    ~Particle() override;

    void Draw(float parentAlpha) override;
    bool Update(float seconds) override;
    bool IsFinished() const override { return mLife <= 0.0f; }

    void SetVelocity(float vx, float vy) {
        mVelocityX = vx;
        mVelocityY = vy;
    }
    void SetLifeDecay(float decay) { mLifeDecay = decay; }
    void SetColor(TPackedColor color) { mColor = color; }
    void SetParticleScale(float scale) { mParticleScale = scale; }
    void SetAdditive(bool additive) { mAdditive = additive; }
    void SetFrames(int32_t count, int32_t interval) {
        mFrameCount = count;
        mFrameInterval = interval;
    }
    void SetPositionIsCentre(bool centre) { mPositionIsCentre = centre; }

    float GetLife() const { return mLife; }
    int32_t GetFrame() const { return mFrame; }
    float GetStartX() const { return mStartX; }
    float GetStartY() const { return mStartY; }
    StaticImage& GetImage() { return mImage; }

private:
    float mStartX;
    float mStartY;
    float mVelocityY;
    float mVelocityX = 0.0f;
    float mLifeDecay = 0.1f;
    int32_t mFrame = 0;
    float mLife = 1.0f;
    int32_t mCounter = 0;
    StaticImage mImage;
    TPackedColor mColor{0xFFFFFFFFu};
    float mParticleScale = 1.0f;
    bool mAdditive = true;
    int32_t mFrameInterval = 2;
    int32_t mFrameCount = 0;
    int32_t mSheetX;
    int32_t mSheetY;
    int32_t mFrameWidth;
    int32_t mFrameHeight;
    bool mPositionIsCentre = false;
};
