#include "fuzz_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/al_sound_system.h"
#include "core/environment.h"
#include "core/file_layer.h"
#include "core/log.h"
#include "core/renderer.h"
#include "data/buffer.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string gRoot;
std::string gSeedFolder;

void SilentLog(void*, int, SDL_LogPriority, const char*) {}

void RemoveSandbox() {
    std::error_code ec;
    if (!gRoot.empty()) fs::remove_all(gRoot, ec);
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz setup: %s\n", what.c_str());
    std::exit(2);
}

// Real folders and a link per file: inputs written into the copy never reach the build.
void MirrorTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from, ec)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target, ec);
        } else {
            fs::create_symlink(fs::absolute(entry.path()), target, ec);
        }
    }
}

// The arguments with every file name absolute, and an artifact prefix when none was given.
void AnchorArguments(int* argc, char*** argv, const fs::path& startFolder) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    static const char* const kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    bool prefixed = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.empty() && arg[0] != '-') arg = (startFolder / arg).string();
        for (const char* flag : kPathFlags) {
            const std::string name = flag;
            if (arg.rfind(name, 0) != 0) continue;
            if (name == "-artifact_prefix=") prefixed = true;
            const std::string value = arg.substr(name.size());
            if (!value.empty() && value[0] != '/') arg = name + (startFolder / value).string();
        }
        texts.push_back(arg);
    }
    if (!prefixed) texts.push_back("-artifact_prefix=" + (startFolder / "").string());
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}

void OpenRenderer() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(std::string("SDL video: ") + SDL_GetError());
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    SDL_Window* window = SDL_CreateWindow("fuzz", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (window == nullptr) Fail(std::string("window: ") + SDL_GetError());
    GetAppEnvironment()->SetWindow(window);
    TRenderer* renderer = RecreateRenderer(window);
    if (renderer == nullptr || !renderer->IsValid()) Fail("no renderer");
}

}  // namespace

void Setup(int* argc, char*** argv, uint32_t needs, TSeedWriter seedWriter) {
    AnchorArguments(argc, argv, fs::current_path());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (std::getenv("LUMOVEX_FUZZ_LOG") == nullptr) SDL_LogSetOutputFunction(SilentLog, nullptr);

    std::string pattern = (fs::temp_directory_path() / "lumovex-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder");
    gRoot = pattern;
    std::atexit(RemoveSandbox);
    MirrorTree(LUMOVEX_FUZZ_ASSETS, fs::path(gRoot) / "assets");
    if (chdir(gRoot.c_str()) != 0) Fail("cannot enter " + gRoot);
    setenv("XDG_DATA_HOME", gRoot.c_str(), 1);
    setenv("HOME", gRoot.c_str(), 1);

    // The log is made before the save folder exists, so its file never opens: a run of
    // millions of inputs would otherwise fill the disk with their log lines.
    TAppEnvironment* environment = GetAppEnvironment();
    environment->SetCompanyFolderName("Quorvane");
    environment->SetGameFolderName("Lumovex1");
    GetLog();
    std::error_code ec;
    fs::create_directories(environment->GetUserFolder(), ec);

    if ((needs & kNeedsRenderer) != 0) OpenRenderer();
    if ((needs & kNeedsSound) != 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) Fail(std::string("SDL audio: ") + SDL_GetError());
        if (!CreateAlSoundSystem(TAlDeviceMode::Loopback)->HasContext()) Fail("no OpenAL loopback device");
    }

    if (const char* seeds = std::getenv("LUMOVEX_FUZZ_SEEDS")) {
        gSeedFolder = seeds;
        fs::create_directories(gSeedFolder, ec);
        if (seedWriter != nullptr) seedWriter();
        std::exit(0);
    }
}

namespace {

std::string SandboxPath(const std::string& name) {
    return name.rfind("user:", 0) == 0 ? ResolvePath(name) : gRoot + "/" + name;
}

}  // namespace

std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = SandboxPath(name);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // A link left by the mirror is replaced, not written through.
    fs::remove(path, ec);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) Fail("cannot write " + path);
    if (size > 0 && std::fwrite(data, 1, size, file) != size) Fail("cannot write " + path);
    std::fclose(file);
    return path;
}

std::string WriteInput(const std::string& name, const std::string& bytes) {
    return WriteInput(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string WriteInputWithCrc(const std::string& name, const uint8_t* data, size_t size) {
    const uint32_t crc = ComputeCrc32(data, size, 0);
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((crc >> shift) & 0xFF));
    bytes.append(reinterpret_cast<const char*>(data), size);
    return WriteInput(name, bytes);
}

std::string ReadRecordAfterCrc(const std::string& name) {
    TBufferBin buffer;
    if (!buffer.Load(name, true, 0)) Fail("the seed writer's file " + name + " does not load");
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(SandboxPath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteSeed(const std::string& name, const std::string& bytes) {
    std::ofstream out(fs::path(gSeedFolder) / name, std::ios::binary);
    out << bytes;
    if (!out) Fail("cannot write the seed " + name);
}

void WriteSeed(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteSeed(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace fuzz

// Undefined behaviour is built recoverable so that the replay can list every report of a
// file; a target run as it stands still ends at the first. UBSAN_OPTIONS overrides this.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
