/*
 * Fades the regions of a picture in one by one, pauses, and repeats in a random order. Load only
 * prepares the picture; StartOrder must be called once to leave the idle state, after which Update
 * calls it again for each new round. StartOrder turns an order into a list of item indices and
 * gives each item a start delay by its place in that list, so Update need only advance the items
 * and wait for the last.
 */
#include "game/effect_color_by_number2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "core/file_layer.h"
#include "core/log.h"
#include "data/xml.h"

namespace {
constexpr int32_t kIdle = 0;
constexpr int32_t kFilling = 1;
constexpr int32_t kPausing = 2;
}  // namespace

EffectColorByNumber2::EffectColorByNumber2() = default;

EffectColorByNumber2::~EffectColorByNumber2() = default;

void EffectColorByNumber2::Load(const TiXmlElement* element) {
    const int32_t x = XmlAttrInt(element, "x", 0);
    const int32_t y = XmlAttrInt(element, "y", 0);
    const std::string name = XmlAttrString(element, "name", std::string());
    if (IsAssetFileName(name)) {
        mPicture.LoadEffectPicture(name);
    } else {
        LogPrintf(GetLog(), "picture name %s leaves the asset tree: not loaded", name.c_str());
        mPicture.Unload();
    }
    mPicture.SetOrigin(x, y);
}

void EffectColorByNumber2::StartOrder(int32_t order) {
    mState = kFilling;
    const auto& items = mPicture.GetEffectItems();
    mFillOrder.clear();
    // An order outside the range leaves the list empty, so the loop at the end starts no fade.
    if (order >= 0 && order < kFillOrderCount) {
        mFillOrder.resize(items.size());
        // Begins with the indices in list order, which kFillListOrder keeps and the other orders
        // rearrange.
        std::iota(mFillOrder.begin(), mFillOrder.end(), 0);
    }
    if (order == kFillLastFirst) {
        std::reverse(mFillOrder.begin(), mFillOrder.end());
    } else if (order == kFillShuffled) {
        // By rand(), as every other random pick of the game, so that one seed replays it.
        for (size_t i = mFillOrder.size(); i > 1; --i) {
            // The partner comes from 0 to i - 1, so an entry may stay where it is; places from i
            // on are already settled.
            std::swap(mFillOrder[i - 1], mFillOrder[static_cast<size_t>(std::rand()) % i]);
        }
    } else if (order == kFillCentreOut || order == kFillOutsideIn) {
        const int32_t centreX = mPicture.GetWidth() / 2;
        const int32_t centreY = mPicture.GetHeight() / 2;
        std::vector<float> distance(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const TColorByNumberEffectItem& item = *items[i];
            // Centres are compared in whole pixels: an item at x 10 with width 5 has its centre at
            // 12.5, cut to 12, which in a picture 100 wide gives dx = -38.
            const auto dx = static_cast<float>(
                static_cast<int32_t>(item.GetX() + static_cast<float>(item.GetWidth()) / 2.0f) - centreX);
            const auto dy = static_cast<float>(
                static_cast<int32_t>(item.GetY() + static_cast<float>(item.GetHeight()) / 2.0f) - centreY);
            distance[i] = std::sqrt(dx * dx + dy * dy);
        }
        const bool nearestFirst = order == kFillCentreOut;
        // Sorts indices, so distance stays addressed by item; items equally far from the centre
        // keep their list order.
        std::stable_sort(mFillOrder.begin(), mFillOrder.end(), [&](int32_t a, int32_t b) {
            const float da = distance[static_cast<size_t>(a)];
            const float db = distance[static_cast<size_t>(b)];
            return nearestFirst ? da < db : da > db;
        });
    }
    for (size_t k = 0; k < mFillOrder.size(); ++k) {
        // With a fill time and step of 0.1 s, the item at place 3 starts at 0.3 s, just as the one
        // before it ends; ten items take 1 s.
        items[static_cast<size_t>(mFillOrder[k])]->StartFade(mFillTime, static_cast<float>(k) * mFillStep);
    }
}

bool EffectColorByNumber2::Update(float seconds) {
    if (mState == kFilling) {
        if (mPicture.UpdateEffectItems(seconds)) {
            // A pause of 0 skips the pausing state and starts the next round in the same update.
            if (mPause != 0.0f) {
                mState = kPausing;
                mPauseTween.Start(0.0f, 1.0f, mPause, true);
            } else {
                StartOrder(std::rand() % kFillOrderCount);
            }
        }
    } else if (mState == kPausing) {
        if (mPauseTween.Update(seconds)) StartOrder(std::rand() % kFillOrderCount);
    }
    return true;
}

void EffectColorByNumber2::Draw(float parentAlpha) {
    if (mState == kIdle) return;
    mPicture.DrawEffectItems(parentAlpha);
}
