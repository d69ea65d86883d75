// Timed turns of an image and the list that runs them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/message_bus.h"
#include "gfx/static_image.h"
#include "scene/rotation_effect.h"

namespace {

constexpr float kPi = 3.14159265f;

struct TRecordingRotationListener : TRotationEffectListener {
    std::vector<std::string> finished;
    // Adds another turn while it is told, as a rotator that starts over would.
    RotationEffectList* list = nullptr;
    StaticImage* image = nullptr;

    // Runs inside the list's Update, so the Add below changes the list while it is being walked.
    // The added turn has no listener and so cannot add another in its turn. With `list` null the
    // name is only recorded.
    void OnRotationFinished(const std::string& name) override {
        finished.push_back(name);
        if (list != nullptr) list->Add(std::make_unique<TRotationEffect>("again", 0.0f, 1.0f, image, nullptr));
    }
};

}  // namespace

TEST(RotationEffect, AFullTurnSetsTheAngleEachUpdateAndReportsOnceBeforeItGoes) {
    StaticImage image;
    TRecordingRotationListener listener;
    RotationEffectList list;
    list.Add(std::make_unique<TRotationEffect>("rotator", 2.0f * kPi, 1.0f, &image, &listener));
    // A turn of 2π in one second moves π/2 per quarter second: three updates reach 3π/2 with the
    // effect still listed, and the fourth ends it.
    for (int step = 1; step <= 3; ++step) {
        list.Update(0.25f);
        EXPECT_NEAR(image.GetAngle(), step * kPi / 2.0f, 1e-5f) << step;
        ASSERT_NE(list.FindByName("rotator"), nullptr);
    }
    EXPECT_TRUE(listener.finished.empty());
    list.Update(0.25f);
    EXPECT_NEAR(image.GetAngle(), 2.0f * kPi, 1e-5f);
    EXPECT_EQ(listener.finished, std::vector<std::string>{"rotator"});
    EXPECT_EQ(list.FindByName("rotator"), nullptr);
    list.Update(0.25f);
    EXPECT_EQ(listener.finished.size(), 1u);
    // The constructor names no message, so nothing is posted.
    EXPECT_EQ(GetMessageBus()->QueueSize(), 0u);
    // The bus is process-wide, so it is destroyed to keep messages from reaching the next test.
    DestroyMessageBus();
}

TEST(RotationEffect, ATurnToTheAngleItStandsAtEndsInItsFirstUpdateAndANamedMessageIsPosted) {
    StaticImage image;
    image.SetAngle(1.0f);
    TRecordingRotationListener listener;
    RotationEffectList list;
    // The target equals the current angle, so the five seconds do not count and a step of 0.01
    // ends it.
    auto effect = std::make_unique<TRotationEffect>("rotator", 1.0f, 5.0f, &image, &listener);
    // Set before the move, after which `effect` is null.
    effect->messageName = "turned";
    list.Add(std::move(effect));
    list.Update(0.01f);
    EXPECT_EQ(listener.finished, std::vector<std::string>{"rotator"});
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_FLOAT_EQ(image.GetAngle(), 1.0f);
    EXPECT_TRUE(GetMessageBus()->IsQueued("turned"));
    DestroyMessageBus();
}

TEST(RotationEffect, AnEffectAddedWhileAnotherReportsRunsFromTheNextUpdate) {
    StaticImage image;
    TRecordingRotationListener listener;
    RotationEffectList list;
    listener.list = &list;
    listener.image = &image;
    list.Add(std::make_unique<TRotationEffect>("first", 1.0f, 0.5f, &image, &listener));
    list.Add(std::make_unique<TRotationEffect>("second", 1.0f, 2.0f, &image, nullptr));
    // Exactly the length of "first", and a quarter of "second", which therefore stays.
    list.Update(0.5f);
    EXPECT_EQ(list.FindByName("first"), nullptr);
    ASSERT_NE(list.FindByName("again"), nullptr);
    // The new turn gets nothing of the 0.5 seconds during which it was added.
    EXPECT_FLOAT_EQ(list.FindByName("again")->GetTween().elapsed, 0.0f);
    EXPECT_NE(list.FindByName("second"), nullptr);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
}
