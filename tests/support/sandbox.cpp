/*
 * Gives a test a temporary folder as its save root and working directory, then returns to the
 * former directory and deletes the folder. The fixture creates the sandbox before it drops the log
 * and environment singletons, so those built next start from the new paths. Directory and
 * environment variables belong to the whole process, so two sandboxes must not overlap.
 */
#include "support/sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/environment.h"
#include "core/log.h"

namespace testsupport {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "lumovex-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs the string's own writable
    // buffer.
    char* made = mkdtemp(pattern.data());
    if (made == nullptr) throw std::runtime_error("mkdtemp failed");
    mRoot = made;
    fs::create_directories(mRoot + "/assets");
    mPreviousDir = fs::current_path().string();
    fs::current_path(mRoot);
    setenv("XDG_DATA_HOME", mRoot.c_str(), 1);
    setenv("HOME", mRoot.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
}

Sandbox::~Sandbox() {
    std::error_code ec;
    // The process leaves the folder before deleting it. The error codes keep a failure from
    // throwing out of the destructor.
    fs::current_path(mPreviousDir, ec);
    fs::remove_all(mRoot, ec);
}

std::string Sandbox::WriteFile(const std::string& relative, const std::string& content) const {
    const fs::path path = fs::path(mRoot) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path.string();
}

std::string Sandbox::ReadFile(const std::string& relative) const { return ReadWholeFile(Path(relative)); }

bool Sandbox::Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

bool Sandbox::Link(const std::string& from, const std::string& relative) const {
    std::error_code ec;
    if (!fs::exists(from, ec)) return false;
    const fs::path path = fs::path(mRoot) / relative;
    fs::create_directories(path.parent_path(), ec);
    // create_symlink fails on an existing path, so whatever stands there goes first; an earlier
    // link is removed without touching its target.
    fs::remove_all(path, ec);
    fs::create_symlink(from, path, ec);
    return !ec;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void SandboxTest::SetUp() {
    mSandbox = new Sandbox();
    DestroyLog();
    DestroyAppEnvironment();
    TAppEnvironment* env = GetAppEnvironment();
    env->SetCompanyFolderName("Quorvane");
    env->SetGameFolderName("Lumovex1");
}

void SandboxTest::TearDown() {
    // The singletons go while the folder still exists, so their closing work finds its paths.
    DestroyLog();
    DestroyAppEnvironment();
    delete mSandbox;
    mSandbox = nullptr;
}

}  // namespace testsupport
