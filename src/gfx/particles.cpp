/*
 * Runs particle emitters on a shared table of pseudo-random numbers, and a simpler self-contained
 * sprite particle. An emitter takes its settings from an INI section, Start places it, Update
 * ages, removes and emits particles, MoveParticles moves them and Render draws them; the owner
 * calls both Update and MoveParticles, as neither calls the other. Live particles fill the first
 * mCount slots of the array, in no lasting order. The table, its cursor and the rectangle counter
 * are common to the emitters, so an extra random draw in one changes what the others get next.
 */
#include "gfx/particles.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "data/ini.h"
#include "data/saturate.h"
#include "gfx/texture_cache.h"

namespace {

constexpr float kPi = 3.14159265f;
// Draws of an ellipse point before giving up (a pair lands inside with probability pi/4,
// so only a degenerate table gets near this).
constexpr int kEllipseTries = 1000;
constexpr int kTextureTries = 31;
constexpr int kPolygonTries = 20;

// Static storage, zero before any constructor runs; filled by gTableFiller below.
int32_t gTable[kParticleTableSize];
uint16_t gCursor = 0;
uint32_t gGeneratorState = 1;
// Texture rectangles picked in turn cycle through one counter shared by every emitter.
uint32_t gSharedRectCounter = 0;

// Fills the table during static initialization. A static object in another source file may be
// constructed earlier and would then still draw zeros.
struct TTableFiller {
    TTableFiller() { SeedParticleRandom(1); }
};
TTableFiller gTableFiller;

float TableFraction() { return static_cast<float>(NextParticleTableValue()) / static_cast<float>(kParticleRandMax); }

// Takes exactly one table value even when lo equals hi, so the settings do not change how many
// draws a call uses. The bounds may come in either order: lo 5 and hi 1 give values from 5
// downwards.
float Rnd(float lo, float hi) {
    return lo + (hi - lo) / static_cast<float>(kParticleRandMax) * static_cast<float>(NextParticleTableValue());
}

// One "%d" of scanf: blanks, an optional sign, at least one digit (saturating).
bool ScanInt(const std::string& text, size_t& pos, int32_t& out) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t digitsStart = pos;
    int64_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Growth stops once the value has passed 32 bits, so a long row of digits cannot overflow
        // the 64-bit sum; the clamps below then bring it into range. "99999999999" ends as
        // 2147483647.
        if (value < 0x100000000LL) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // On failure `out` is untouched, but `pos` may already have moved past blanks and a sign.
    if (pos == digitsStart) return false;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) value = std::numeric_limits<int32_t>::min();
    out = static_cast<int32_t>(value);
    return true;
}

// "x,y,w,h": exactly three commas among the inner characters, each right after a digit.
bool ParseTextureRect(const std::string& text, TParticleRect& rect) {
    if (text.size() < 3) return false;
    int commas = 0;
    // The first and last characters are left out of the count, so a trailing comma does no harm:
    // "1,2,3,4," still has three inner commas.
    for (size_t p = 1; p + 1 < text.size(); ++p) {
        if (text[p] != ',') continue;
        if (!std::isdigit(static_cast<unsigned char>(text[p - 1]))) return false;
        ++commas;
    }
    if (commas != 3) return false;
    int32_t values[4] = {0, 0, 0, 0};
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',') return false;
            ++pos;
        }
        if (!ScanInt(text, pos, values[i])) return false;
    }
    // The rectangle is written only after all four numbers have been read, so a failed parse
    // leaves it alone. Text after the fourth number is ignored.
    rect.x = values[0];
    rect.y = values[1];
    rect.w = values[2];
    rect.h = values[3];
    return true;
}

}  // namespace

// A linear congruential step that relies on unsigned wrap-around. The result comes from the upper
// bits, as the low bits of such a generator repeat after short periods, and lies in 0 to 32767;
// from state 1 the first result is 16838.
int32_t ParticleRand() {
    gGeneratorState = gGeneratorState * 1103515245u + 12345u;
    return static_cast<int32_t>((gGeneratorState >> 16) & 0x7FFFu);
}

// Puts the whole shared random state back, so the same seed followed by the same calls gives the
// same particles. The generator itself is left where filling the table ended, and direct calls of
// ParticleRand go on from there.
void SeedParticleRandom(uint32_t seed) {
    gGeneratorState = seed;
    for (uint32_t i = 0; i < kParticleTableSize; ++i) gTable[i] = ParticleRand();
    gCursor = 0;
    gSharedRectCounter = 0;
}

int32_t NextParticleTableValue() {
    // The 16-bit cursor wraps from 65535 to 0 and is not checked here, so the table must have an
    // entry for each 16-bit index.
    const int32_t value = gTable[gCursor];
    ++gCursor;
    return value;
}

uint16_t GetParticleCursor() { return gCursor; }
// Restoring a saved cursor replays the table draws from that point, but not the numbers taken
// directly from ParticleRand.
void SetParticleCursor(uint16_t cursor) { gCursor = cursor; }
int32_t GetParticleTableValue(uint16_t index) { return gTable[index]; }

// Even-odd test: each edge crossed to the right of the point flips the answer. Only neighbouring
// entries form edges, so the list has to repeat its first point at the end to be closed. Fewer
// than two points give false.
bool PointInParticlePolygon(const std::vector<TParticlePoint>& polygon, int32_t x, int32_t y) {
    bool inside = false;
    for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        const TParticlePoint& p = polygon[i];
        const TParticlePoint& q = polygon[i + 1];
        // Skips edges with both ends on the same side of the row. That includes horizontal ones,
        // so the division below never has a zero divisor, and a vertex shared by two edges is not
        // counted twice as the outline passes through the row.
        if ((q.y < y) == (p.y < y)) continue;
        const int64_t lhs = static_cast<int64_t>(x) - p.x;
        const int64_t rhs = (static_cast<int64_t>(q.x) - p.x) * (static_cast<int64_t>(y) - p.y) /
                            (static_cast<int64_t>(q.y) - p.y);
        if (lhs < rhs) inside = !inside;
    }
    return inside;
}

TParticleSystem::TParticleSystem(const std::string& emitterFile, const TTextureHandle& areaTexture)
    : mAreaTexture(areaTexture), mImageFile("textures/fx/particles") {
    Load(emitterFile);
}

TParticleSystem::~TParticleSystem() = default;

bool TParticleSystem::Load(const std::string& emitterFile) {
    IniFile_t ini;
    ini.Load(emitterFile, true);
    IniFile_t::SectionIterator it = ini.FindSection("Default");
    if (IniSectionIteratorEquals(it, ini.SectionsEnd())) return false;
    return LoadSection(IniSectionIteratorValue(it));
}

// Each setting falls back to its present value, so loading a second section changes only the keys
// it contains. The rectangles are the exception: their list is rebuilt on each load. The flags are
// on only for the value 1; a 2 turns them off.
bool TParticleSystem::LoadSection(const IniSection_t& s) {
    TParticleEmitterInfo& e = info;
    e.emission = s.GetInt("nEmission", e.emission);
    e.lifetime = s.GetFloat("fLifetime", e.lifetime);
    e.particleLifeMin = s.GetFloat("fParticleLifeMin", e.particleLifeMin);
    e.particleLifeMax = s.GetFloat("fParticleLifeMax", e.particleLifeMax);
    e.direction = s.GetFloat("fDirection", e.direction);
    e.spread = s.GetFloat("fSpread", e.spread);
    e.relative = s.GetInt("bRelative", e.relative ? 1 : 0) == 1;
    e.speedMin = s.GetFloat("fSpeedMin", e.speedMin);
    e.speedMax = s.GetFloat("fSpeedMax", e.speedMax);
    e.gravityMin = s.GetFloat("fGravityMin", e.gravityMin);
    e.gravityMax = s.GetFloat("fGravityMax", e.gravityMax);
    e.radialAccelMin = s.GetFloat("fRadialAccelMin", e.radialAccelMin);
    e.radialAccelMax = s.GetFloat("fRadialAccelMax", e.radialAccelMax);
    e.tangentialAccelMin = s.GetFloat("fTangentialAccelMin", e.tangentialAccelMin);
    e.tangentialAccelMax = s.GetFloat("fTangentialAccelMax", e.tangentialAccelMax);
    e.sizeStart = s.GetFloat("fSizeStart", e.sizeStart);
    e.sizeEnd = s.GetFloat("fSizeEnd", e.sizeEnd);
    e.sizeVar = s.GetFloat("fSizeVar", e.sizeVar);
    e.spinStart = s.GetFloat("fSpinStart", e.spinStart);
    e.spinEnd = s.GetFloat("fSpinEnd", e.spinEnd);
    e.spinVar = s.GetFloat("fSpinVar", e.spinVar);
    static const char* const kChannels[4] = {"R", "G", "B", "A"};
    for (int c = 0; c < 4; ++c) {
        e.colorStart[c] = s.GetFloat(std::string("colColorStart") + kChannels[c], e.colorStart[c]);
        e.colorEnd[c] = s.GetFloat(std::string("colColorEnd") + kChannels[c], e.colorEnd[c]);
    }
    e.colorVar = s.GetFloat("fColorVar", e.colorVar);
    e.alphaVar = s.GetFloat("fAlphaVar", e.alphaVar);
    e.drawMode = s.GetInt("iDrawMode", e.drawMode);

    std::string image;
    s.GetString("ImageFile", mImageFile, image);
    mImageFile = image;
    // The image has to be fetched before the rectangles are read, because they are checked against
    // its size; without an image none is accepted.
    mImage = GetTexture(mImageFile);

    randomRect = s.GetInt("bUseRandomRect", randomRect ? 1 : 0) == 1;
    mRects.clear();
    for (int32_t i = 0;; ++i) {
        const std::string key = "TextureRect" + std::to_string(i);
        std::string value;
        s.GetString(key, std::string(), value);
        // The numbering must have no gaps: with TextureRect0, 1 and 3 present, 3 is never read. A
        // malformed rectangle or one outside the image is skipped without ending the list.
        if (value.empty()) break;
        TParticleRect rect;
        if (ParseTextureRect(value, rect) && RectInsideImage(rect.x, rect.y, rect.w, rect.h)) mRects.push_back(rect);
    }

    areaSizeX = s.GetFloat("SrcAreaSizeX", areaSizeX);
    areaSizeY = s.GetFloat("SrcAreaSizeY", areaSizeY);
    areaType = s.GetInt("SrcAreaType", areaType);
    return true;
}

bool TParticleSystem::RectInsideImage(int32_t x, int32_t y, int32_t w, int32_t h) const {
    if (!mImage) return false;
    const int64_t width = mImage->GetWidth();
    const int64_t height = mImage->GetHeight();
    // The sums are made in 64 bits so that a huge x and w cannot wrap round and seem to fit. In an
    // image 128 wide, x 96 with w 32 fits and x 97 does not.
    return x >= 0 && y >= 0 && static_cast<int64_t>(x) + w <= width && static_cast<int64_t>(y) + h <= height;
}

// Moves the polygon so that its bounding box starts at 0,0, which makes the emitter's location the
// box's top left corner. Points (10,20), (14,20), (14,26) give a size of 5 by 7 and are stored as
// (0,0), (4,0), (4,6). A later LoadSection can replace the type and size if the section has those
// keys.
void TParticleSystem::SetEmissionPolygon(const std::vector<TParticlePoint>& points) {
    areaType = kAreaPolygon;
    mPolygon.clear();
    if (points.empty()) {
        areaSizeX = 0.0f;
        areaSizeY = 0.0f;
        return;
    }
    int32_t minX = points[0].x;
    int32_t minY = points[0].y;
    int32_t maxX = points[0].x;
    int32_t maxY = points[0].y;
    for (const TParticlePoint& p : points) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.x > maxX) maxX = p.x;
        if (p.y > maxY) maxY = p.y;
    }
    areaSizeX = static_cast<float>(static_cast<int64_t>(maxX) - minX + 1);
    areaSizeY = static_cast<float>(static_cast<int64_t>(maxY) - minY + 1);
    mPolygon.reserve(points.size());
    for (const TParticlePoint& p : points) {
        mPolygon.push_back(TParticlePoint{static_cast<int32_t>(static_cast<int64_t>(p.x) - minX),
                                          static_cast<int32_t>(static_cast<int64_t>(p.y) - minY)});
    }
}

void TParticleSystem::Start(float x, float y) {
    // Both positions are set so that the first births are not spread along a line from the old
    // place. Particles still alive stay and play on.
    previousX = locationX = x;
    previousY = locationY = y;
    stopped = false;
    // A lifetime of -1 means endless: the negative age keeps Update from counting it up and from
    // stopping the emitter.
    age = info.lifetime == -1.0f ? -1.0f : 0.0f;
}

void TParticleSystem::Update(float seconds) {
    if (age >= 0.0f) {
        age += seconds;
        // Set before the emission below, so nothing is born in the step in which the lifetime runs
        // out; particles already alive live on to their own end.
        if (age >= info.lifetime) stopped = true;
    }

    for (int32_t i = 0; i < mCount;) {
        TParticle& p = mParticles[i];
        p.age += seconds;
        if (p.age >= p.lifeSpan) {
            // The last one takes the slot and is examined in this same step.
            p = mParticles[mCount - 1];
            --mCount;
            continue;
        }
        ++i;
    }

    if (!stopped) {
        // The fraction of a particle is carried over, which keeps the rate right at short steps.
        // With an emission of 50 and steps of 0.016 s, the first gives 0.8 and no birth, the
        // second 1.6, so one birth and 0.6 left.
        const float n = static_cast<float>(info.emission) * seconds + emissionRemainder;
        uint32_t born = 0;
        if (n >= 4294967295.0f) {
            born = std::numeric_limits<uint32_t>::max();
        } else if (n > 0.0f) {
            born = static_cast<uint32_t>(n);
        }
        emissionRemainder = n - static_cast<float>(born);
        // Births that find the array full are dropped, not postponed, as the remainder has already
        // been worked out.
        for (uint32_t k = 0; k < born && mCount < kMaxParticles; ++k) {
            Emit(mParticles[mCount]);
            ++mCount;
        }
    }

    // Must come after the emission, which spreads births between the previous and the present
    // location.
    previousX = locationX;
    previousY = locationY;
}

// Adds a random offset within the source area to x and y. The rectangle and ellipse are centred on
// the given point, while texture and polygon offsets run from their top left corner.
void TParticleSystem::AreaOffset(float& x, float& y) {
    switch (areaType) {
        case kAreaPoint:
            x += TableFraction() * 4.0f - 2.0f;
            y += TableFraction() * 4.0f - 2.0f;
            break;
        case kAreaRect:
            x += Rnd(-areaSizeX / 2.0f, areaSizeX / 2.0f);
            y += Rnd(-areaSizeY / 2.0f, areaSizeY / 2.0f);
            break;
        case kAreaEllipse: {
            const float hx = areaSizeX / 2.0f;
            const float hy = areaSizeY / 2.0f;
            // Inside when (px / hx)^2 + (py / hy)^2 <= 1, multiplied out so that a flat
            // ellipse (a half axis of 0) needs no division.
            for (int tries = 0; tries < kEllipseTries; ++tries) {
                const float px = Rnd(-hx, hx);
                const float py = Rnd(-hy, hy);
                // With half axes 4 and 2, the pair (3,1) gives 36 + 16 = 52 against 64 and is
                // taken; (3,2) gives 100 and is drawn again. If the tries run out, no offset is
                // added.
                if (px * px * hy * hy + py * py * hx * hx <= hx * hx * hy * hy) {
                    x += px;
                    y += py;
                    break;
                }
            }
            break;
        }
        case kAreaTexture: {
            if (!mAreaTexture) break;
            const int64_t width = mAreaTexture->GetWidth();
            const int64_t height = mAreaTexture->GetHeight();
            // A one-pixel (or empty) area still needs a modulus of at least 1.
            const int32_t modX = width - 1 >= 1 ? static_cast<int32_t>(width - 1) : 1;
            const int32_t modY = height - 1 >= 1 ? static_cast<int32_t>(height - 1) : 1;
            int32_t px = 0;
            int32_t py = 0;
            for (int tries = 0; tries < kTextureTries; ++tries) {
                // Looks for a pixel that is not fully transparent. When the tries run out, the
                // last pair drawn is used all the same. These numbers come from the generator and
                // do not move the table cursor.
                px = ParticleRand() % modX;
                py = ParticleRand() % modY;
                if (mAreaTexture->AlphaAt(px, py) != 0) break;
            }
            x += static_cast<float>(px);
            y += static_cast<float>(py);
            break;
        }
        case kAreaPolygon: {
            int32_t px = 0;
            int32_t py = 0;
            for (int tries = 0; tries < kPolygonTries; ++tries) {
                px = TruncToInt32(static_cast<float>(NextParticleTableValue()) * areaSizeX / kParticleRandMax);
                py = TruncToInt32(static_cast<float>(NextParticleTableValue()) * areaSizeY / kParticleRandMax);
                // As with the texture, the last pair stands if no try lands inside, so a thin
                // polygon can give points elsewhere in its bounding box.
                if (PointInParticlePolygon(mPolygon, px, py)) break;
            }
            x += static_cast<float>(px);
            y += static_cast<float>(py);
            break;
        }
        default:
            break;
    }
}

// Fills a slot that may still hold a dead particle's values. The order of the draws is part of the
// result: adding or moving one gives different particles for the same seed.
void TParticleSystem::Emit(TParticle& p) {
    TParticleEmitterInfo& e = info;
    p.age = 0.0f;
    p.lifeSpan = Rnd(e.particleLifeMin, e.particleLifeMax);
    // The floor keeps the per-second deltas below from dividing by zero; the negated test catches
    // NaN too.
    if (!(p.lifeSpan >= 0.01f)) p.lifeSpan = 0.01f;

    // Spreads births along the emitter's path since the last update, so a fast one leaves no
    // clumps: moving from 100 to 140, a fraction of 0.25 gives 110.
    const float along = TableFraction();
    p.x = previousX + (locationX - previousX) * along;
    p.y = previousY + (locationY - previousY) * along;
    AreaOffset(p.x, p.y);

    // Centres the spread on the direction and turns it back a quarter, so direction 0 points
    // towards negative y.
    const float direction = Rnd(0.0f, e.spread) + e.direction - kPi / 2.0f - e.spread / 2.0f;
    const float speed = Rnd(e.speedMin, e.speedMax);
    p.velocityX = std::cos(direction) * speed;
    p.velocityY = std::sin(direction) * speed;

    p.gravity = Rnd(e.gravityMin, e.gravityMax);
    p.radialAccel = Rnd(e.radialAccelMin, e.radialAccelMax);
    p.tangentialAccel = Rnd(e.tangentialAccelMin, e.tangentialAccelMax);

    // The variation sets how far from the start towards the end the first value may lie: start 1,
    // end 3 and variation 0.5 give 1 to 2. The delta then leads to the end value at the end of
    // life, so 1.5 with a life of 2 s grows by 0.75 per second. Spin and colours work the same
    // way.
    p.size = Rnd(e.sizeStart, e.sizeStart + (e.sizeEnd - e.sizeStart) * e.sizeVar);
    p.sizeDelta = (e.sizeEnd - p.size) / p.lifeSpan;

    p.spin = Rnd(e.spinStart, e.spinStart + (e.spinEnd - e.spinStart) * e.spinVar);
    p.spinDelta = (e.spinEnd - p.spin) / p.lifeSpan;

    p.red = Rnd(e.colorStart[0], e.colorStart[0] + (e.colorEnd[0] - e.colorStart[0]) * e.colorVar);
    p.green = Rnd(e.colorStart[1], e.colorStart[1] + (e.colorEnd[1] - e.colorStart[1]) * e.colorVar);
    p.blue = Rnd(e.colorStart[2], e.colorStart[2] + (e.colorEnd[2] - e.colorStart[2]) * e.colorVar);
    // This alters the emitter's own settings, not just this particle: a loaded alpha of 0 reads
    // back as 0.005 after the first birth.
    if (e.colorStart[3] < 0.005f) e.colorStart[3] = 0.005f;
    if (e.colorEnd[3] < 0.005f) e.colorEnd[3] = 0.005f;
    p.alpha = Rnd(e.colorStart[3], e.colorStart[3] + (e.colorEnd[3] - e.colorStart[3]) * e.alphaVar);
    p.redDelta = (e.colorEnd[0] - p.red) / p.lifeSpan;
    p.greenDelta = (e.colorEnd[1] - p.green) / p.lifeSpan;
    p.blueDelta = (e.colorEnd[2] - p.blue) / p.lifeSpan;
    p.alphaDelta = (e.colorEnd[3] - p.alpha) / p.lifeSpan;

    if (mRects.empty()) {
        p.rectX = 0;
        p.rectY = 0;
        p.rectW = mImage ? static_cast<int32_t>(mImage->GetWidth()) : 0;
        p.rectH = mImage ? static_cast<int32_t>(mImage->GetHeight()) : 0;
    } else {
        const uint32_t count = static_cast<uint32_t>(mRects.size());
        uint32_t index;
        if (randomRect) {
            index = static_cast<uint32_t>(NextParticleTableValue()) % count;
        } else {
            // The modulus is needed on reading too, because an emitter with more rectangles may
            // have left a higher count: 5 with three rectangles here gives index 2, and 0 is
            // stored.
            index = gSharedRectCounter % count;
            gSharedRectCounter = (index + 1) % count;
        }
        const TParticleRect& r = mRects[index];
        p.rectX = r.x;
        p.rectY = r.y;
        p.rectW = r.w;
        p.rectH = r.h;
    }
    p.centerX = -1;
    p.centerY = -1;
}

void TParticleSystem::MoveParticles(float seconds) {
    for (int32_t i = 0; i < mCount; ++i) {
        TParticle& p = mParticles[i];
        float nx = p.x - locationX;
        float ny = p.y - locationY;
        const float length = std::sqrt(nx * nx + ny * ny);
        // A particle exactly on the emitter has no direction; its zero vector then makes the
        // radial and tangential parts zero instead of dividing by zero.
        if (length != 0.0f) {
            nx /= length;
            ny /= length;
        }
        // The tangential direction is the radial one turned by a right angle, from (nx, ny) to
        // (-ny, nx). Both are measured from the emitter's present location, so moving it changes
        // the pull on particles already born.
        p.velocityX += (nx * p.radialAccel + -ny * p.tangentialAccel) * seconds;
        p.velocityY += (ny * p.radialAccel + nx * p.tangentialAccel) * seconds;
        p.velocityY += p.gravity * seconds;
        // Velocities are per update, not per second.
        p.x += p.velocityX;
        p.y += p.velocityY;
        // These deltas are per second, so the values meet their end values at death only if this
        // method gets the same seconds as Update.
        p.spin += p.spinDelta * seconds;
        p.size += p.sizeDelta * seconds;
        p.red += p.redDelta * seconds;
        p.green += p.greenDelta * seconds;
        p.blue += p.blueDelta * seconds;
        p.alpha += p.alphaDelta * seconds;
        if (p.alpha < 0.0f) p.alpha = 0.0f;
    }
}

void TParticleSystem::Render(float alpha, float offsetX, float offsetY) {
    if (!mImage || mCount == 0) return;
    for (int32_t i = 0; i < mCount; ++i) {
        const TParticle& p = mParticles[i];
        // Particles keep the rectangle they were born with, while a later load may have brought in
        // a smaller image, so it is checked again here.
        if (!RectInsideImage(p.rectX, p.rectY, p.rectW, p.rectH)) continue;
        TDrawParams params;
        params.Init(p.x + extraOffsetX + offsetX, p.y + extraOffsetY + offsetY, p.alpha * alpha, p.size, 0);
        params.SetSourceRect(static_cast<float>(p.rectX), static_cast<float>(p.rectY), static_cast<float>(p.rectW),
                             static_cast<float>(p.rectH));
        params.blendMode = info.drawMode == 0 ? kBlendAlpha : kBlendAdd;
        if (useColor) {
            params.red = p.red;
            params.green = p.green;
            params.blue = p.blue;
            params.colorAlpha = p.alpha;
        }
        mImage->Draw(params);
    }
}

Particle::Particle(float x, float y, float velocityY, const std::string& imageName, int32_t sheetX, int32_t sheetY,
                   int32_t frameWidth, int32_t frameHeight)
    : mStartX(x),
      mStartY(y),
      mVelocityY(velocityY),
      mSheetX(sheetX),
      mSheetY(sheetY),
      mFrameWidth(frameWidth),
      mFrameHeight(frameHeight) {
    mImage.Load(imageName);
    mX = x;
    mY = y;
    mBaseX = x;
    mBaseY = y;
}

Particle::~Particle() = default;

// Returns true once life is used up, and goes on doing so without moving. Movement and decay are
// per call, whatever time is passed in: a decay of 0.25 takes a life of 1 to its end in four
// calls.
bool Particle::Update(float) {
    if (mLife <= 0.0f) return true;
    ++mCounter;
    mX += mVelocityX;
    mY += mVelocityY;
    mLife -= mLifeDecay;
    if (mLife < 0.0f) mLife = 0.0f;
    // A negative decay makes life grow; the limit matters because Draw uses life as the opacity.
    if (mLife > 1.0f) mLife = 1.0f;
    // An interval of 0 (or below) never flips a frame.
    if (mFrameCount > 0 && mFrameInterval > 0 && mCounter % mFrameInterval == 0) mFrame = (mFrame + 1) % mFrameCount;
    return mLife <= 0.0f;
}

void Particle::Draw(float parentAlpha) {
    if (mLife <= 0.0f) return;
    TDrawParams& params = mImage.GetParams();
    if (mFrameWidth > 0) {
        // Frames lie side by side in one row of the sheet: start 10, width 32 and frame 3 give x
        // 106.
        const int64_t sx = static_cast<int64_t>(mSheetX) + static_cast<int64_t>(mFrameWidth) * mFrame;
        params.SetSourceRect(static_cast<float>(sx), static_cast<float>(mSheetY), static_cast<float>(mFrameWidth),
                             static_cast<float>(mFrameHeight));
    }
    params.blendMode = mAdditive ? kBlendAdd : kBlendAlpha;
    if (mParticleScale != 1.0f) mImage.SetScale(mParticleScale);
    // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF4000 gives
    // alpha 0.50, red 1, green 0.25 and blue 0.
    const uint32_t c = mColor.value;
    params.red = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    params.green = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    params.blue = static_cast<float>(c & 0xFF) / 255.0f;
    params.colorAlpha = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
    mImage.SetPosition(mX, mY, mPositionIsCentre);
    mImage.SetAngle(-mAngle);
    mImage.SetAlphaValue(mLife);
    mImage.Draw(parentAlpha);
}
