#include "fuzz_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "data/terminology.h"
#include "data/xml.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/texture_cache.h"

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
    // Every draw runs when it is made, as the game's frames all run when it presents them.
    // Batched, the draws of a target that never presents would pile up in SDL's queue for
    // as long as the process lives (and make every input look like a leak to the fuzzer).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(std::string("SDL video: ") + SDL_GetError());
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    SDL_Window* window = SDL_CreateWindow("fuzz", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (window == nullptr) Fail(std::string("window: ") + SDL_GetError());
    GetAppEnvironment()->SetWindow(window);
    TRenderer* renderer = RecreateRenderer(window);
    if (renderer == nullptr || !renderer->IsValid()) Fail("no renderer");
}

// Under the names the game asks for them by: the path below assets/ without its extension,
// and the glyph sheets of the fonts with it (as their descriptors name them), without the
// alpha copy that fonts do not make. The pictures' images are read as surfaces, not
// through the cache, and stay out.
void KeepShippedTextures() {
    static std::vector<TTextureHandle> kept;
    const fs::path assets = LUMOVEX_FUZZ_ASSETS;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets, ec)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".png" && extension != ".jpg")) continue;
        const fs::path relative = fs::relative(entry.path(), assets);
        const std::string top = relative.begin()->string();
        if (top == "pictures") continue;
        const bool font = top == "fonts";
        TextureAlphaCopy = !font;
        const fs::path name = font ? relative : relative.parent_path() / relative.stem();
        TTextureHandle texture = GetTexture(name.string());
        TextureAlphaCopy = true;
        if (!texture) Fail("the shipped texture " + relative.string() + " does not load");
        kept.push_back(texture);
    }
}

// The picture image scaled down to the sides, nearest pixel for nearest pixel (so that an
// index map keeps its exact keys), alpha and all, saved as a PNG file; false when the image
// does not load.
bool SaveScaled(const std::string& from, const std::string& to, int32_t w, int32_t h) {
    SDL_Surface* loaded = IMG_Load(from.c_str());
    if (loaded == nullptr) return false;
    SDL_Surface* source = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    bool saved = false;
    if (source != nullptr && scaled != nullptr) {
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        saved = SDL_BlitScaled(source, nullptr, scaled, nullptr) == 0 && IMG_SavePNG(scaled, to.c_str()) == 0;
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(scaled);
    return saved;
}

// "x.y.w.h" at the scale: the rectangle that covers the scaled pixels of the given one, or
// (as a number rectangle) the given one's corner and sides scaled.
std::string ScaledRect(const char* text, double scale, bool cover) {
    double v[4] = {0.0, 0.0, 0.0, 0.0};
    std::stringstream in(text != nullptr ? text : "");
    std::string part;
    for (double& value : v) {
        if (std::getline(in, part, '.')) value = std::atof(part.c_str());
    }
    long r[4];
    if (cover) {
        r[0] = std::lround(std::floor(v[0] * scale));
        r[1] = std::lround(std::floor(v[1] * scale));
        r[2] = std::lround(std::ceil((v[0] + v[2]) * scale)) - r[0];
        r[3] = std::lround(std::ceil((v[1] + v[3]) * scale)) - r[1];
    } else {
        for (int i = 0; i < 4; ++i) r[i] = std::lround(v[i] * scale);
    }
    return std::to_string(r[0]) + "." + std::to_string(r[1]) + "." + std::to_string(r[2]) + "." + std::to_string(r[3]);
}

// The sides in a PNG file's header; false for anything else.
bool PngSize(const std::string& path, int32_t& w, int32_t& h) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header))) return false;
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return false;
    w = static_cast<int32_t>((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]);
    h = static_cast<int32_t>((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]);
    return w > 0 && h > 0;
}

// Each shipped picture once more beside the shipped one, at a twentieth of its sides (its
// preview at a fiftieth), under the shipped description's name. The images are made from
// the shipped previews, which are larger than either and far quicker to decode.
void MakePicturesSmall() {
    constexpr double kPlay = 0.05;
    constexpr double kPreview = 0.02;
    for (const std::string& picture : ShippedPictures()) {
        const std::string path = "assets/" + picture;
        TiXmlDocument document;
        document.Parse(ReadFile(path).c_str());
        TiXmlElement* root = document.RootElement();
        const char* name = root != nullptr ? root->Attribute("name") : nullptr;
        if (name == nullptr) Fail("the shipped picture " + picture + " has no name");
        const std::string stroke = root->Attribute("strokename") != nullptr ? root->Attribute("strokename") : "";
        int32_t w = 0;
        int32_t h = 0;
        if (!PngSize(std::string(name) + ".png", w, h)) Fail("the shipped picture " + picture + " has no index map");
        const auto side = [](int32_t length, double scale) {
            return std::max(1, static_cast<int32_t>(std::lround(length * scale)));
        };
        const std::string small = std::string(name) + "fz";
        const std::string smallStroke = stroke + "fz";
        for (const auto& [scale, suffix] : {std::pair{kPlay, ""}, std::pair{kPreview, "prev"}}) {
            const int32_t sw = side(w, scale);
            const int32_t sh = side(h, scale);
            bool ok = SaveScaled(std::string(name) + "prev.png", small + suffix + ".png", sw, sh) &&
                      SaveScaled(std::string(name) + "prevresult2.png", small + suffix + "result2.png", sw, sh);
            if (!stroke.empty()) ok = ok && SaveScaled(stroke + "prev.png", smallStroke + suffix + ".png", sw, sh);
            if (!ok) Fail("cannot scale the images of the shipped picture " + picture);
        }
        root->SetAttribute("name", small);
        if (!stroke.empty()) root->SetAttribute("strokename", smallStroke);
        for (TiXmlElement* rect = root->FirstChildElement("rect"); rect != nullptr;
             rect = rect->NextSiblingElement("rect")) {
            const std::string whole = rect->Attribute("rect") != nullptr ? rect->Attribute("rect") : "";
            rect->SetAttribute("rect", ScaledRect(whole.c_str(), kPlay, true));
            rect->SetAttribute("prevrect", ScaledRect(whole.c_str(), kPreview, true));
            rect->SetAttribute("numrect", ScaledRect(rect->Attribute("numrect"), kPlay, false));
        }
        TiXmlPrinter printer;
        document.Accept(&printer);
        WriteInput(path, printer.CStr());
    }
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

    // The log's file is /dev/null: a run of millions of inputs would otherwise fill the
    // disk with their log lines, or the memory with the lines it keeps for a file that
    // never opens (and each kept line would cost its input a leak scan).
    TAppEnvironment* environment = GetAppEnvironment();
    environment->SetCompanyFolderName("Quorvane");
    environment->SetGameFolderName("Lumovex1");
    std::error_code ec;
    fs::create_directories(environment->GetUserFolder(), ec);
    fs::create_symlink("/dev/null", fs::path(environment->GetUserFolder()) / "log.txt", ec);
    if (ec) Fail("cannot send the log to /dev/null");
    GetLog();

    // A target without a seed writer has no seeds to write, and need not set up the rest.
    const char* seeds = std::getenv("LUMOVEX_FUZZ_SEEDS");
    if (seeds != nullptr && seedWriter == nullptr) std::exit(0);

    if ((needs & kNeedsSmallPictures) != 0) {
        needs |= kNeedsRenderer;
        MakePicturesSmall();
    }
    if ((needs & kNeedsTexts) != 0) needs |= kNeedsRenderer;
    if ((needs & kNeedsRenderer) != 0) {
        OpenRenderer();
        KeepShippedTextures();
    }
    if ((needs & kNeedsTexts) != 0) {
        GetTerminology()->Load("termins.xml");
        GetFontRegistry()->Load(LoadXmlFile("fonts.xml"));
    }
    if ((needs & kNeedsSound) != 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) Fail(std::string("SDL audio: ") + SDL_GetError());
        if (!CreateAlSoundSystem(TAlDeviceMode::Loopback)->HasContext()) Fail("no OpenAL loopback device");
    }

    if (seeds != nullptr) {
        gSeedFolder = seeds;
        fs::create_directories(gSeedFolder, ec);
        seedWriter();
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

std::vector<std::string> ShippedPictures() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(LUMOVEX_FUZZ_ASSETS) / "pictures", ec)) {
        if (entry.path().extension() == ".xml") names.push_back("pictures/" + entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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
