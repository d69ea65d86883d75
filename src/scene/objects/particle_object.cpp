/*
 * Covers an area read from the room element with particles. LoadFromXml settles the outline, the
 * rectangle and the kind of area, and StartEmitter hands them to a new emitter. Activate itself
 * creates nothing: it drops the old emitter and sets mActive, and the next Update sees an active
 * object without an emitter and builds one. Draw shows nothing until then.
 */
#include "scene/objects/particle_object.h"

#include <algorithm>

#include "data/buffer.h"
#include "data/string_utils.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_paths.h"

TParticleObject::~TParticleObject() = default;

void TParticleObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TParticleObject> kAttributes[] = {
        {"particle", "", "", &TParticleObject::mEmitterFile},
        {"particletype", "", TParticleSystem::kAreaTexture, &TParticleObject::mAreaType},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mEmitterFile = SafeAssetName(mEmitterFile, "particle emitter");
    mPoints.clear();
    std::vector<std::string> items;
    XmlAttrSplit(element, "points", ';', items);
    std::vector<std::string> parts;
    for (const std::string& item : items) {
        SplitString(item, '.', parts);
        // An item counts only with exactly two parts: "10.20" gives the point (10, 20), while
        // "10.20.5" is dropped and the other items still load.
        if (parts.size() != 2) continue;
        mPoints.push_back(TParticlePoint{ClampCoordinate(ParseLeadingInt(parts[0].c_str())),
                                         ClampCoordinate(ParseLeadingInt(parts[1].c_str()))});
    }
    // For "10.20;110.20;60.80" the base becomes (10, 20) and the size 101 by 61, and the first
    // point is appended because (60, 80) differs from it in x and y. With fewer than two points
    // the rectangle from the base loader stays.
    if (mPoints.size() >= 2) {
        int32_t left = mPoints[0].x;
        int32_t top = mPoints[0].y;
        int32_t right = left;
        int32_t bottom = top;
        for (const TParticlePoint& p : mPoints) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        mBaseX = static_cast<float>(left);
        mBaseY = static_cast<float>(top);
        mWidth = static_cast<float>(right - left + 1);
        mHeight = static_cast<float>(bottom - top + 1);
        const TParticlePoint first = mPoints.front();
        const TParticlePoint last = mPoints.back();
        if (first.x != last.x && first.y != last.y) mPoints.push_back(first);
    }
    // Points win over a rectangle, and a rectangle wins over "particletype", so the attribute
    // decides only when there are neither points nor a size.
    if (!mPoints.empty()) {
        mAreaType = TParticleSystem::kAreaPolygon;
    } else if (mWidth > 0.0f && mHeight > 0.0f) {
        mAreaType = TParticleSystem::kAreaRect;
    }
}

void TParticleObject::StartEmitter() {
    mEmitter = std::make_unique<TParticleSystem>(mEmitterFile, mImage ? mImage->GetTexture() : TTextureHandle());
    // The area must be filled in before Start, so that emission begins with the right shape.
    mEmitter->areaType = mAreaType;
    if (mAreaType == TParticleSystem::kAreaRect) {
        mEmitter->areaSizeX = mWidth;
        mEmitter->areaSizeY = mHeight;
    } else if (mAreaType == TParticleSystem::kAreaPolygon) {
        mEmitter->SetEmissionPolygon(mPoints);
    }
    mEmitter->Start(mBaseX + GetOwnerOffsetX(), mBaseY + GetOwnerOffsetY());
}

bool TParticleObject::Update(float seconds) {
    if (mActive && !mEmitter) StartEmitter();
    // A step of zero seconds skips this block, so no particles move.
    if (mEmitter && seconds != 0.0f) {
        mEmitter->Update(seconds);
        mEmitter->MoveParticles(seconds);
        if (mEmitter->stopped) {
            mEmitter.reset();
            mActive = false;
        }
    }
    if (mEmitter) {
        mEmitter->Update(seconds);
        if (mEmitter->stopped) mEmitter.reset();
    }
    return false;
}

void TParticleObject::Draw(float alpha) {
    if (mVisible && mEmitter) mEmitter->Render(alpha, 0.0f, 0.0f);
}

void TParticleObject::Activate(int32_t, int32_t, int32_t) {
    mEmitter.reset();
    mActive = true;
}

void TParticleObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Only the flag is stored, not the particles: a restored active object without an emitter
    // starts a new one at its next Update.
    buffer.WriteByte(mActive ? 1 : 0);
}

void TParticleObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mActive = buffer.ReadByte() != 0;
}
