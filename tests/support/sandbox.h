#pragma once
// Every test that touches files, SDL or a singleton runs inside a sandbox: a fresh
// temporary folder that is both the save-folder root (XDG_DATA_HOME, HOME) and the
// current directory, with an empty assets/ tree in it. SDL is told to stay headless.

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& Root() const { return mRoot; }
    // Path of a file below the sandbox root.
    std::string Path(const std::string& relative) const { return mRoot + "/" + relative; }
    // Writes a file below the root, creating its folders; answers the full path.
    std::string WriteFile(const std::string& relative, const std::string& content) const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Links a file or folder of the source or build tree (an absolute path) at the path
    // below the root, creating its folders, so that the game opens it through the file
    // layer by its logical name; false when there is nothing to link.
    bool Link(const std::string& from, const std::string& relative) const;
    // The save folder of the default names ("Quorvane"/"Lumovex1") below the root.
    std::string SaveFolder() const { return mRoot + "/Quorvane/Lumovex1"; }

private:
    std::string mRoot;
    std::string mPreviousDir;
};

// A fixture with a sandbox, the environment's default folder names and a clean logger.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Sandbox& Box() { return *mSandbox; }

private:
    Sandbox* mSandbox = nullptr;
};

// Reads a whole file; empty when missing.
std::string ReadWholeFile(const std::string& path);

}  // namespace testsupport
