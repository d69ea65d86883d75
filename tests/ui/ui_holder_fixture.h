#pragma once
// Tests of the description boxes: a sandbox with the save folders, an empty global
// description, and a holder that reads a body of elements written into a file.

#include <gtest/gtest.h>

#include <string>

#include "core/environment.h"
#include "support/sandbox.h"
#include "ui/ui_info_holder.h"

class UIHolderTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        GlobalUIHolder().Clear();
    }
    void TearDown() override {
        GlobalUIHolder().Clear();
        SandboxTest::TearDown();
    }

    // A description with this body, read into the holder.
    void Read(TUIInfoHolder& holder, const std::string& body, const std::string& path = "ui/test.xml") {
        Box().WriteFile("assets/" + path, "<interface>" + body + "</interface>");
        ASSERT_TRUE(holder.LoadFile(path));
    }
    template <class Box>
    Box* Find(const std::string& name) {
        return dynamic_cast<Box*>(mHolder.FindBox(name));
    }

    TUIInfoHolder mHolder;
};

inline bool SameColor(const TColor4f& a, float r, float g, float b, float alpha) {
    return a.r == r && a.g == g && a.b == b && a.a == alpha;
}
