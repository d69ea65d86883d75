/*
 * Runs the picture tool from its argument list to the written files and answers with a process
 * exit code. The arguments become one options struct, which then steers a straight pipeline: load,
 * reduce colours, find and merge regions, plan, check, draw the images, write. The region map is
 * changed in place until the plan is made from it, and the images are then drawn from the two
 * together, so neither may be swapped or reordered in between. Helpers print their own message to
 * stderr and answer false, which leaves the caller only the exit code to choose.
 */
#include "prep_tool.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/picture_format.h"
#include "prep_core.h"
#include "prep_io.h"

namespace {

constexpr int kExitOk = 0;
// Also the answer to --help, and to a number size that the --max-number cap cannot reach.
constexpr int kExitUsage = 1;
constexpr int kExitUnreadable = 2;
// Covers two limits: an image side beyond the texture limit, and more regions than kMaxRegions.
constexpr int kExitTooLarge = 3;
constexpr int kExitWrite = 4;
constexpr int kExitRegionCount = 5;
constexpr int kExitHardToRead = 6;

// Key colours are 24-bit values other than black and white.
constexpr size_t kMaxRegions = 0xFFFFFFu - 2;

// The defaults here are repeated in the usage text, mostly as plain digits, so a changed default
// has to be changed there too.
struct TOptions {
    int colors = 16;
    int minRegion = 64;
    int minThickness = 3;
    int maxNumber = 48;
    int preview = kPicturePreviewTileSize;
    bool finishFromSource = false;
    bool quiet = false;
    // -1 turns the region count check off. Parsed bounds below 0 are refused, so a range such as
    // 0-0 is still a real check.
    int expectMin = -1;
    int expectMax = -1;
    // 0 means that no view was given. --view accepts only sides of 1 and up and sets both, so
    // testing the width alone is enough elsewhere.
    int viewWidth = 0;
    int viewHeight = 0;
    int minNumber = 0;
    int minNumberAtFit = 0;
    int minTarget = 0;
    int minColorRegions = 0;
    int colorRuleFrom = 30;
    bool recolorLoneColors = false;
    // name and strokeName may stay empty during parsing; ParseArgs derives them at its end.
    std::string name;
    std::string strokeName;
    std::string root = ".";
    std::string input;
    std::string xml;
};

// This is a printf format. PrintUsage fills its %d places in order with the smallest palette, the
// largest palette and the preview tile, so the order must match there, and a literal percent sign
// would have to be doubled.
const char* const kUsage =
    "usage: picture_prep [options] <image.png|image.jpg> <picture.xml>\n"
    "  --colors N          palette size, %d to %d (default 16)\n"
    "  --min-region N      areas of fewer pixels merge into a neighbour (default 64)\n"
    "  --min-thickness N   areas no N by N square fits in merge too; 0 or 1: off (default 3)\n"
    "  --max-number N      largest side of a number rectangle in pixels (default 48)\n"
    "  --preview N         previews fit an N by N tile (default %d)\n"
    "  --finish flat|source  finished image in the region colours (default) or the\n"
    "                      image's own pixels\n"
    "  --name PREFIX       the XML's \"name\": image names are PREFIX.png, PREFIXresult2.png,\n"
    "                      PREFIXprev.png, PREFIXprevresult2.png (default: the XML path\n"
    "                      without \".xml\")\n"
    "  --strokename PREFIX the XML's \"strokename\" (default: name + \"stroke\")\n"
    "  --root DIR          folder the names are relative to (default \".\")\n"
    "  --expect-regions A-B  fail unless the picture has A to B regions\n"
    "readability (areas that cannot meet a size figure merge into a neighbour; what still\n"
    "fails is refused):\n"
    "  --view WxH          the game's view: the picture is fitted into it, and the largest\n"
    "                      zoom is the larger of 5 and that fit (without it: 5)\n"
    "  --min-number N      every number cell at least N px tall at the largest zoom\n"
    "  --min-number-fit N  every number cell at least N px tall at the fit zoom (needs --view)\n"
    "  --min-target N      every region at least N px across at the largest zoom\n"
    "  --min-color-regions N  every colour in at least N regions ...\n"
    "  --min-color-regions-from R  ... when the picture has R regions or more (default 30)\n"
    "  --lone-colors refuse|recolor  a colour with too few regions is refused (default),\n"
    "                      or takes the nearest other colour\n"
    "  --quiet             no summary line\n";

void PrintUsage() { std::fprintf(stderr, kUsage, kPrepMinPaletteSize, kPictureMaxColors, kPicturePreviewTileSize); }

// Accepts a whole decimal number and nothing else: from_chars takes no leading space or plus sign
// and reports overflow, and the ptr test refuses trailing text. For "12px" it stops at the p and
// the answer is false, yet value already holds 12, so callers must go by the answer and not by
// value.
bool ParseInt(const std::string& text, int& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Reads "--option value" with value in [low, high]; false (with a message) otherwise.
bool TakeInt(const std::vector<std::string>& args, size_t& i, int low, int high, int& value) {
    // Bound before i moves on, so the messages below still name the option and not its value.
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
        std::fprintf(stderr, "picture_prep: %s needs a value\n", option.c_str());
        return false;
    }
    // Leaves i on the value; the loop in ParseArgs then steps to the next option. Both bounds are
    // inclusive.
    const std::string& text = args[++i];
    if (!ParseInt(text, value) || value < low || value > high) {
        std::fprintf(stderr, "picture_prep: %s %s is out of range (%d to %d)\n", option.c_str(), text.c_str(),
                     low, high);
        return false;
    }
    return true;
}

// Takes the next argument whatever it looks like, so a text value may begin with a dash. As in
// TakeInt, i ends on the value.
bool TakeText(const std::vector<std::string>& args, size_t& i, std::string& value) {
    if (i + 1 >= args.size()) {
        std::fprintf(stderr, "picture_prep: %s needs a value\n", args[i].c_str());
        return false;
    }
    value = args[++i];
    return true;
}

// Options and the two paths may come in any order, and a repeated option overwrites its earlier
// value. Parsing stops at the first bad argument, after its message is printed. On false the
// options may be partly filled and must not be used.
bool ParseArgs(const std::vector<std::string>& args, TOptions& o) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool ok = true;
        if (a == "--colors") {
            ok = TakeInt(args, i, kPrepMinPaletteSize, kPictureMaxColors, o.colors);
        } else if (a == "--min-region") {
            ok = TakeInt(args, i, 1, 1 << 30, o.minRegion);
        } else if (a == "--min-thickness") {
            ok = TakeInt(args, i, 0, 1024, o.minThickness);
        } else if (a == "--max-number") {
            ok = TakeInt(args, i, 1, 1 << 16, o.maxNumber);
        } else if (a == "--preview") {
            ok = TakeInt(args, i, 1, kPictureMaxTextureSide, o.preview);
        } else if (a == "--finish") {
            std::string mode;
            ok = TakeText(args, i, mode);
            if (ok && mode != "flat" && mode != "source") {
                std::fprintf(stderr, "picture_prep: --finish takes flat or source, not %s\n", mode.c_str());
                ok = false;
            }
            o.finishFromSource = mode == "source";
        } else if (a == "--name") {
            ok = TakeText(args, i, o.name);
        } else if (a == "--strokename") {
            ok = TakeText(args, i, o.strokeName);
        } else if (a == "--root") {
            ok = TakeText(args, i, o.root);
        } else if (a == "--expect-regions") {
            std::string range;
            ok = TakeText(args, i, range);
            // Split at the first dash: "12-40" gives 12 and 40. In "-5-9" that dash is at position
            // 0, so the first part is empty and is refused by ParseInt.
            const size_t dash = range.find('-');
            if (ok && (dash == std::string::npos || !ParseInt(range.substr(0, dash), o.expectMin) ||
                       !ParseInt(range.substr(dash + 1), o.expectMax) || o.expectMin < 0 ||
                       o.expectMax < o.expectMin)) {
                std::fprintf(stderr, "picture_prep: --expect-regions takes A-B, not %s\n", range.c_str());
                ok = false;
            }
        } else if (a == "--view") {
            std::string size;
            ok = TakeText(args, i, size);
            // "800x600" gives width 800 and height 600. The separator is a lower-case x only.
            const size_t x = size.find('x');
            if (ok && (x == std::string::npos || !ParseInt(size.substr(0, x), o.viewWidth) ||
                       !ParseInt(size.substr(x + 1), o.viewHeight) || o.viewWidth < 1 || o.viewHeight < 1 ||
                       o.viewWidth > kPictureMaxTextureSide || o.viewHeight > kPictureMaxTextureSide)) {
                std::fprintf(stderr, "picture_prep: --view takes WxH, not %s\n", size.c_str());
                ok = false;
            }
        } else if (a == "--min-number") {
            ok = TakeInt(args, i, 0, kPictureMaxTextureSide, o.minNumber);
        } else if (a == "--min-number-fit") {
            ok = TakeInt(args, i, 0, kPictureMaxTextureSide, o.minNumberAtFit);
        } else if (a == "--min-target") {
            ok = TakeInt(args, i, 0, kPictureMaxTextureSide, o.minTarget);
        } else if (a == "--min-color-regions") {
            ok = TakeInt(args, i, 0, 1 << 20, o.minColorRegions);
        } else if (a == "--min-color-regions-from") {
            ok = TakeInt(args, i, 0, 1 << 30, o.colorRuleFrom);
        } else if (a == "--lone-colors") {
            std::string mode;
            ok = TakeText(args, i, mode);
            if (ok && mode != "refuse" && mode != "recolor") {
                std::fprintf(stderr, "picture_prep: --lone-colors takes refuse or recolor, not %s\n", mode.c_str());
                ok = false;
            }
            o.recolorLoneColors = mode == "recolor";
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            PrintUsage();
            // Answers false so that nothing runs after the help text; the caller sees it as a
            // usage exit.
            return false;
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "picture_prep: unknown option %s\n", a.c_str());
            ok = false;
        } else {
            // A single dash is too short for the option test above and counts as a path.
            positional.push_back(a);
        }
        if (!ok) {
            return false;
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "picture_prep: expected an input image and an output XML path\n");
        PrintUsage();
        return false;
    }
    // Checked after the loop because --view may follow --min-number-fit. Without a view there is
    // no fit zoom to measure against, only the default in TPrepZooms.
    if (o.minNumberAtFit > 0 && o.viewWidth == 0) {
        std::fprintf(stderr, "picture_prep: --min-number-fit needs --view\n");
        return false;
    }
    o.input = positional[0];
    o.xml = positional[1];
    // For "art/cat.xml" the name becomes "art/cat" and the stroke name "art/catstroke". A path
    // that is just ".xml" is kept whole, since cutting it would leave an empty name. The name has
    // to be settled first, because the stroke name is built on it, also when --name was given.
    if (o.name.empty()) {
        o.name = o.xml;
        if (o.name.size() > 4 && o.name.compare(o.name.size() - 4, 4, ".xml") == 0) {
            o.name.resize(o.name.size() - 4);
        }
    }
    if (o.strokeName.empty()) {
        o.strokeName = o.name + "stroke";
    }
    return true;
}

bool MakeParentFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as "cat.png" has no parent part and goes into the current folder, so
    // there is nothing to create.
    if (parent.empty()) {
        return true;
    }
    std::error_code ec;
    // Creates the missing levels in between as well. A folder that already exists is not an error,
    // and the error_code form reports failure without throwing.
    std::filesystem::create_directories(parent, ec);
    if (ec) {
        std::fprintf(stderr, "picture_prep: cannot make folder %s: %s\n", parent.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

bool WriteImage(const std::string& path, const TPrepImage& image) {
    std::string error;
    if (!MakeParentFolder(path) || !SavePrepImage(path, image, error)) {
        // error is still empty when MakeParentFolder failed, because SavePrepImage was then not
        // called. That failure has already been printed, so this avoids a second message without a
        // reason.
        if (!error.empty()) {
            std::fprintf(stderr, "picture_prep: cannot write %s: %s\n", path.c_str(), error.c_str());
        }
        return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    if (!MakeParentFolder(path)) {
        return false;
    }
    // Binary mode keeps the line ends as they are in the text on every platform.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "picture_prep: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fwrite may only fill a buffer, so a full disk can show up as late as fclose; both results
    // count. The file is closed even after a short write, which is why the two are tested together
    // afterwards.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "picture_prep: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Joins the root and an image name: "res" and "cat" give res/cat. An absolute name replaces the
// root, as path joining does. The XML path does not pass through here; it is used as given.
std::string UnderRoot(const std::string& root, const std::string& name) {
    if (root.empty() || root == ".") {
        return name;
    }
    return (std::filesystem::path(root) / name).string();
}

}  // namespace

// Each check that can refuse a picture comes before the first change on disk, so a refused run
// leaves earlier output files as they were. Keep new checks above the removal of the stale JPEG.
int RunPicturePrep(const std::vector<std::string>& args) {
    TOptions o;
    if (!ParseArgs(args, o)) {
        return kExitUsage;
    }

    TPrepImage source;
    std::string error;
    if (!LoadPrepImage(o.input, source, error)) {
        std::fprintf(stderr, "picture_prep: cannot read image %s: %s\n", o.input.c_str(), error.c_str());
        return kExitUnreadable;
    }
    // Tested right after loading, before the costly colour and region steps. A side exactly at the
    // limit passes.
    if (source.width > kPictureMaxTextureSide || source.height > kPictureMaxTextureSide) {
        std::fprintf(stderr, "picture_prep: %s is %dx%d; a picture may be at most %dx%d (the texture limit)\n",
                     o.input.c_str(), source.width, source.height, kPictureMaxTextureSide, kPictureMaxTextureSide);
        return kExitTooLarge;
    }

    TPrepReadability figures;
    // Without a view the zooms keep their defaults, a largest zoom of 5 among them, and hasView
    // tells the later steps that the fit is not a real figure.
    figures.hasView = o.viewWidth > 0;
    if (figures.hasView) {
        figures.zooms = ViewZooms(source.width, source.height, o.viewWidth, o.viewHeight);
    }
    figures.minNumber = o.minNumber;
    figures.minNumberAtFit = o.minNumberAtFit;
    figures.minTarget = o.minTarget;
    figures.minColorRegions = o.minColorRegions;
    figures.colorRuleFrom = o.colorRuleFrom;
    // Areas too narrow for a readable number or a sure click merge like specks do.
    const int minThickness = ReadableSquareSide(figures, o.maxNumber, o.minThickness);
    // A negative side means that the number cap rules out the asked size whatever the regions look
    // like. It can be told from the options and the image size alone, so it ends as a usage error
    // before any region work.
    if (minThickness < 0) {
        std::fprintf(stderr,
                     "picture_prep: no number cell of at most --max-number %d px reaches the asked size at "
                     "zoom %.3f (fit) / %.3f (largest)\n",
                     o.maxNumber, figures.zooms.fit, figures.zooms.largest);
        return kExitUsage;
    }

    const TPaletteImage reduced = ReducePalette(source, o.colors);
    TRegionMap regions = FindRegions(reduced);
    // Merging comes before the colour rule because it removes regions, and with them the count of
    // regions each colour has. Both steps change the map in place.
    MergeSmallRegions(regions, o.minRegion, minThickness);
    // Without the option, colours with too few regions stay as they are and are left for
    // ReadabilityFaults to report.
    const int recolored = o.recolorLoneColors ? RecolorLoneColors(regions, figures) : 0;
    // Counted after merging and recolouring, which both lower the number, and before PlanPicture,
    // since every planned region needs a key colour of its own.
    if (static_cast<size_t>(regions.Count()) > kMaxRegions) {
        std::fprintf(stderr, "picture_prep: %s gives %d regions, more than there are key colours\n", o.input.c_str(),
                     regions.Count());
        return kExitTooLarge;
    }
    TPrepLayout layout;
    layout.maxNumberSide = o.maxNumber;
    layout.previewTileSize = o.preview;
    // Not const: the preview rectangles are filled in later, once the preview index image exists.
    TPicturePlan plan = PlanPicture(regions, layout);
    const int count = static_cast<int>(plan.regions.size());
    // Both ends belong to the range, so 12-40 accepts 12 and 40. expectMax has a meaning only when
    // expectMin is set, as the option sets the two together.
    if (o.expectMin >= 0 && (count < o.expectMin || count > o.expectMax)) {
        std::fprintf(stderr, "picture_prep: %s gives %d regions, expected %d to %d\n", o.input.c_str(), count,
                     o.expectMin, o.expectMax);
        return kExitRegionCount;
    }

    // Needed although merging already worked with the same size figures: an area surrounded by
    // transparent pixels has no neighbour to merge into and can still be too small. The colour
    // rule is judged here as well.
    const std::vector<std::string> faults = ReadabilityFaults(plan, figures);
    if (!faults.empty()) {
        // Limits the listing, not the check: 15 faults print 12 lines and then "and 3 more".
        constexpr size_t kShown = 12;
        char measured[96];
        if (figures.hasView) {
            std::snprintf(measured, sizeof measured, "view %dx%d, fit zoom %.3f, largest %.3f", o.viewWidth,
                          o.viewHeight, figures.zooms.fit, figures.zooms.largest);
        } else {
            std::snprintf(measured, sizeof measured, "largest zoom %.3f", figures.zooms.largest);
        }
        std::fprintf(stderr, "picture_prep: %s is hard to read (%zu faults; %s):\n", o.input.c_str(), faults.size(),
                     measured);
        for (size_t i = 0; i < faults.size() && i < kShown; ++i) {
            std::fprintf(stderr, "  %s\n", faults[i].c_str());
        }
        if (faults.size() > kShown) {
            std::fprintf(stderr, "  and %zu more\n", faults.size() - kShown);
        }
        return kExitHardToRead;
    }

    const TPrepImage index = MakeIndexImage(regions, plan);
    const TPrepImage finished = MakeFinishedImage(regions, plan, source, o.finishFromSource);
    const TPrepImage stroke = MakeStrokeImage(index);
    // Nearest-neighbour sampling only picks existing pixels, so every preview value is still an
    // exact key colour or 0. Blending two keys would make a value that belongs to no region, or to
    // the wrong one.
    const TPrepImage previewIndex = ResampleNearest(index, plan.previewWidth, plan.previewHeight);
    // Sampled with the same function and sizes as the preview index, so the two previews match
    // pixel for pixel.
    const TPrepImage previewFinished = ResampleNearest(finished, plan.previewWidth, plan.previewHeight);
    // Drawn afresh from the preview index instead of shrinking the full-size stroke, because
    // nearest sampling skips rows and columns and would break thin lines.
    const TPrepImage previewStroke = MakeStrokeImage(previewIndex);
    // Has to run before PictureXml below reads the plan, as the preview rectangles are not known
    // until the preview index is drawn.
    SetPreviewRects(plan, previewIndex);

    const std::string base = UnderRoot(o.root, o.name);
    const std::string strokeBase = UnderRoot(o.root, o.strokeName);
    // A finished JPEG beside the PNG would be taken in its place.
    std::error_code ec;
    // When there is no such file, remove answers false without an error and nothing is printed.
    // The error_code form keeps it from throwing.
    if (std::filesystem::remove(base + kPictureResultJpegSuffix, ec)) {
        std::fprintf(stderr, "picture_prep: removed the stale %s%s\n", base.c_str(), kPictureResultJpegSuffix);
    }
    // The chain stops at the first failure, and the XML comes last, so it is written only once all
    // the images it goes with are on disk. Only the finished images are scrambled, and only here,
    // after the preview has been sampled from the plain colours.
    if (!WriteImage(base + kPictureIndexSuffix, index) ||
        !WriteImage(base + kPictureResultSuffix, ScrambleFinishedImage(finished)) ||
        !WriteImage(strokeBase + kPictureStrokeSuffix, stroke) ||
        !WriteImage(base + kPicturePreviewIndexSuffix, previewIndex) ||
        !WriteImage(base + kPicturePreviewResultSuffix, ScrambleFinishedImage(previewFinished)) ||
        !WriteImage(strokeBase + kPicturePreviewStrokeSuffix, previewStroke) ||
        !WriteText(o.xml, PictureXml(plan, o.name, o.strokeName))) {
        return kExitWrite;
    }
    if (!o.quiet) {
        // The summary goes to stdout while messages go to stderr. The colour count is what the
        // plan really uses, which can be lower than --colors after reduction, merging and
        // recolouring.
        std::printf("picture_prep: %s: %dx%d, %d colours, %d regions", o.xml.c_str(), plan.width, plan.height,
                    static_cast<int>(plan.colorList.size()), count);
        if (recolored > 0) {
            std::printf(", %d lone colour%s recoloured", recolored, recolored == 1 ? "" : "s");
        }
        std::printf("\n");
    }
    return kExitOk;
}
