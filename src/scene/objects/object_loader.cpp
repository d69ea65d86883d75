// Reading the base attributes of an `object` element. Each kind of attribute has a table
// (name, alias, default, field); the rules that depend on what was read before follow the
// tables in their order. Texts are taken when present, even empty; booleans, integers and
// floats take the first name when present and not empty, else the alias, else the
// default, and a default of "current" keeps the field's value.

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/log.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "gfx/cadr_image.h"
#include "scene/executer.h"
#include "scene/objects/object.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_paths.h"

namespace {
// An angle in the file is in degrees and mAngle holds radians: this factor is pi / 180, so 90
// becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
// No sheet a texture can hold has more frames than this (the frame animations' bound).
constexpr int32_t kMaxObjectFrames = TCadrImage::kMaxFrames;

}  // namespace

// Holds the attribute tables and Load, which walks them. Most tables name their target by a
// pointer to a member of TObject, so a plain new attribute needs one more row and no new code,
// while the transition, action, group and name tables give the indices of the slot to fill.
struct TObjectLoader {
    // The default is written when the attribute is absent, while a present but empty text replaces
    // it: no soundtool gives "drop_tool", soundtool="" gives an empty name.
    struct TextAttr {
        const char* name;
        const char* def;
        std::string TObject::*field;
    };
    struct BoolAttr {
        const char* name;
        const char* alias;
        std::optional<bool> def;  // none: the current value
        bool TObject::*field;
    };
    // An absent def keeps what the field held before the load; a given one overwrites it, so
    // loading again resets that field.
    struct IntAttr {
        const char* name;
        const char* alias;
        std::optional<int32_t> def;
        int32_t TObject::*field;
    };
    struct ListAttr {
        const char* name;
        TNameList TObject::*field;
    };
    // The flag picks the array and the transition the slot in it, so "room" and "roomaftertool"
    // share the index kTransitionRoom without touching each other.
    struct TransitionAttr {
        const char* name;
        TTransition transition;
        bool afterTool;
    };
    // The alias is a short second spelling, read only when the first name gives an empty text.
    struct ActionAttr {
        const char* name;
        const char* alias;
        TObjectVerb verb;
        TMoment moment;
    };
    // One shape serves tasks, removed tasks, flags and states. The row gives only the moment;
    // which field and parser it belongs to is settled by the loop in Load that walks the table.
    struct GroupsAttr {
        const char* name;
        TMoment moment;
    };
    struct NamesAttr {
        const char* name;
        TNameListKind kind;
        TMoment moment;
    };

    // The names are spelled out because they follow no single pattern: the tool form of "dialog2"
    // is "dialogaftertool2", with the digit last.
    static constexpr TransitionAttr kTransitions[] = {
        {"room", kTransitionRoom, false},
        {"roomxo", kTransitionRoomXo, false},
        {"pocket", kTransitionPocket, false},
        {"minigame", kTransitionMinigame, false},
        {"dialog", kTransitionDialog, false},
        {"dialog2", kTransitionDialog2, false},
        {"roomaftertool", kTransitionRoom, true},
        {"roomxoaftertool", kTransitionRoomXo, true},
        {"pocketaftertool", kTransitionPocket, true},
        {"minigameaftertool", kTransitionMinigame, true},
        {"dialogaftertool", kTransitionDialog, true},
        {"dialogaftertool2", kTransitionDialog2, true},
    };

    static const TextAttr* Texts(size_t& count) {
        static const TextAttr table[] = {
            {"sound", "", &TObject::mSound},
            {"soundtool", "drop_tool", &TObject::mToolSound},
            {"soundneedtool", "need_tool", &TObject::mNeedToolSound},
            {"soundmouseenter", "", &TObject::mMouseEnterSound},
            {"soundmouseleave", "", &TObject::mMouseLeaveSound},
            {"effector", "", &TObject::mEffectorName},
            {"param1", "", &TObject::mParam1},
            {"param2", "", &TObject::mParam2},
        };
        count = std::size(table);
        return table;
    }

    // A row with std::nullopt leaves the field as it stood when the attribute is absent, so a
    // value set before the load survives. A row with true or false forces that value instead.
    static const BoolAttr* Bools(size_t& count) {
        static const BoolAttr table[] = {
            {"phint", "", std::nullopt, &TObject::parentHint},
            {"onclick", "", true, &TObject::clickable},
            {"active", "", std::nullopt, &TObject::mActive},
            {"moveable", "", std::nullopt, &TObject::moveable},
            {"hideaftertaketool", "", std::nullopt, &TObject::hideAfterTakeTool},
            {"cob", "checkonlybounds", false, &TObject::boundsOnly},
            {"cachergb", "", std::nullopt, &TObject::keepColorCopy},
            {"v", "visible", true, &TObject::mVisible},
            {"d", "dummy", false, &TObject::dummy},
            {"hideonclick", "", false, &TObject::hideOnClick},
            {"locked", "l", false, &TObject::mLocked},
            {"setvisibleaftertemptool", "", true, &TObject::showAfterTempTool},
            {"ignoresubobjects", "", false, &TObject::ignoreSubObjects},
            {"skipowneroffset", "", false, &TObject::skipOwnerOffset},
            {"canrunxoeffect", "", std::nullopt, &TObject::canRunXoEffect},
            {"drawchildsfirst", "", std::nullopt, &TObject::drawChildrenFirst},
            {"allowclickwithtool", "", std::nullopt, &TObject::allowClickWithTool},
            {"canbewrongclickxo", "", std::nullopt, &TObject::canBeWrongClick},
        };
        count = std::size(table);
        return table;
    }

    // kUnlimitedClicks as a default also means "not given" later on: Load replaces it in maxclicks
    // and maxclickstool when the object has tool entries or a tool list. Changing either default
    // would switch that rule off.
    static const IntAttr* Ints(size_t& count) {
        static const IntAttr table[] = {
            {"drawtype", "", std::nullopt, &TObject::drawType},
            {"maxclicks", "", kUnlimitedClicks, &TObject::clickLimit},
            {"maxclickstool", "", kUnlimitedClicks, &TObject::toolClickLimit},
            {"freezeclicks", "fc", kUnlimitedClicks, &TObject::freezeClickLimit},
            {"freezetoolclicks", "ftc", 1, &TObject::freezeToolClickLimit},
            {"holdtoolafteruse", "", 0, &TObject::holdToolAfterUse},
            {"hpy", "", 0, &TObject::hintPointY},
            {"hpx", "", 0, &TObject::hintPointX},
            {"bx", "", 0, &TObject::sparkleOffsetX},
            {"by", "", 0, &TObject::sparkleOffsetY},
            {"drawz", "", std::nullopt, &TObject::drawLayer},
        };
        count = std::size(table);
        return table;
    }

    static const ListAttr* Lists(size_t& count) {
        static const ListAttr table[] = {
            {"sounda", &TObject::mActiveSounds},
            {"tooltoopenpocket", &TObject::mPocketTools},
            {"tooltoopenminigame", &TObject::mMinigameTools},
            {"tool", &TObject::mToolList},
            {"hint", &TObject::mHints},
            {"hintlocked", &TObject::mLockedHints},
            {"hinttool", &TObject::mToolHints},
        };
        count = std::size(table);
        return table;
    }

    // Each pair of verb and moment has one row, and must keep to one: ParseObjectActionList
    // empties its list first, so a second row for the same pair would wipe what the first had
    // read. The "cf" verbs have rows for tool and click but none for events.
    static constexpr ActionAttr kActions[] = {
        {"unlockafterevent", "uae", kVerbUnlock, kAfterEvent},
        {"unlockaftertool", "uat", kVerbUnlock, kAfterTool},
        {"unlockafterclick", "uac", kVerbUnlock, kAfterClick},
        {"deactivateafterevent", "dae", kVerbDeactivate, kAfterEvent},
        {"deactivateaftertool", "dat", kVerbDeactivate, kAfterTool},
        {"deactivateafterclick", "dac", kVerbDeactivate, kAfterClick},
        {"activateafterevent", "aae", kVerbActivate, kAfterEvent},
        {"activateaftertool", "aat", kVerbActivate, kAfterTool},
        {"activateafterclick", "aac", kVerbActivate, kAfterClick},
        {"visibleafterevent", "vae", kVerbShow, kAfterEvent},
        {"visibleaftertool", "vat", kVerbShow, kAfterTool},
        {"visibleafterclick", "vac", kVerbShow, kAfterClick},
        {"hideafterevent", "hae", kVerbHide, kAfterEvent},
        {"hideaftertool", "hat", kVerbHide, kAfterTool},
        {"hideafterclick", "hac", kVerbHide, kAfterClick},
        {"visibleaftertoolcf", "vatcf", kVerbShow2, kAfterTool},
        {"visibleafterclickcf", "vaccf", kVerbShow2, kAfterClick},
        {"hideaftertoolcf", "hatcf", kVerbHide2, kAfterTool},
        {"hideafterclickcf", "haccf", kVerbHide2, kAfterClick},
        {"lockafterevent", "lae", kVerbLock, kAfterEvent},
        {"lockaftertool", "lat", kVerbLock, kAfterTool},
        {"lockafterclick", "lac", kVerbLock, kAfterClick},
        {"effaftertool", "eat", kVerbEffector, kAfterTool},
        {"effafterclick", "eac", kVerbEffector, kAfterClick},
        {"effafterevent", "eae", kVerbEffector, kAfterEvent},
        {"effsafterevent", "esae", kVerbEffectors, kAfterEvent},
        {"effsaftertool", "esat", kVerbEffectors, kAfterTool},
        {"effsafterclick", "esac", kVerbEffectors, kAfterClick},
    };
    static constexpr GroupsAttr kTasks[] = {
        {"tasks", kAfterClick}, {"ttasks", kAfterTool}, {"etasks", kAfterEvent}};
    static constexpr GroupsAttr kRemoveTasks[] = {
        {"tasksr", kAfterClick}, {"ttasksr", kAfterTool}, {"etasksr", kAfterEvent}};
    static constexpr GroupsAttr kFlags[] = {{"flags", kAfterClick}, {"tflags", kAfterTool}, {"eflags", kAfterEvent}};
    static constexpr GroupsAttr kStates[] = {
        {"states", kAfterClick}, {"tstates", kAfterTool}, {"estates", kAfterEvent}};
    static constexpr NamesAttr kNames[] = {
        {"aobjafterclick", kNamesA, kAfterClick}, {"aobjaftertool", kNamesA, kAfterTool},
        {"aobjafterevent", kNamesA, kAfterEvent}, {"robjafterclick", kNamesR, kAfterClick},
        {"robjaftertool", kNamesR, kAfterTool},   {"robjafterevent", kNamesR, kAfterEvent},
        {"cobjafterclick", kNamesC, kAfterClick}, {"cobjaftertool", kNamesC, kAfterTool},
        {"cobjafterevent", kNamesC, kAfterEvent},
    };

    static void Load(TObject& o, const TiXmlElement* e, const std::string& folder);
};

// Fills the object from its element in an order that matters. The tables come first, since the
// click limits, the tool entries and the default click executer are settled from the lists and
// limits they read. An attribute that is absent mostly writes its default, so little of an earlier
// load stays behind, apart from the fields whose default is their current value.
void TObjectLoader::Load(TObject& o, const TiXmlElement* e, const std::string& folder) {
    // Runs before any name is overwritten, while the object still holds the names and frames it
    // had until now.
    o.ReleaseAll();
    size_t count = 0;

    const bool useFolder = XmlAttrBool(e, "udf", true);
    // The name is checked before a folder is put in front of it. With udf="false" the picture is
    // looked for under "textures/" even when the room has a folder of its own.
    o.mImageName = ObjectImageName(folder, useFolder, SafeAssetName(XmlAttrString(e, "name", ""), "object image"));
    o.mName = XmlAttrString(e, "id", "");
    // Each slot of the table is written, absent attributes as an empty text, so no transition of
    // an earlier load remains.
    for (const TransitionAttr& a : kTransitions) {
        (a.afterTool ? o.mToolTransitions : o.mTransitions)[a.transition] = XmlAttrString(e, a.name, "");
    }

    const TextAttr* texts = Texts(count);
    for (size_t i = 0; i < count; ++i) o.*texts[i].field = XmlAttrString(e, texts[i].name, texts[i].def);
    const BoolAttr* bools = Bools(count);
    for (size_t i = 0; i < count; ++i) {
        const BoolAttr& a = bools[i];
        // The field's own value is handed in as the default when the row has none. Member access
        // binds tighter than the pointer-to-member operator, so this reads as o.*(a.field).
        o.*a.field = XmlAttrBool(e, a.name, a.def.value_or(o.*a.field), a.alias);
    }
    const IntAttr* ints = Ints(count);
    for (size_t i = 0; i < count; ++i) {
        const IntAttr& a = ints[i];
        o.*a.field = XmlAttrInt(e, a.name, a.def.value_or(o.*a.field), a.alias);
    }
    // Each list is emptied before the split, so an absent attribute leaves an empty list and not
    // the names of an earlier load.
    const ListAttr* lists = Lists(count);
    for (size_t i = 0; i < count; ++i) {
        (o.*lists[i].field).clear();
        XmlAttrSplit(e, lists[i].name, ',', o.*lists[i].field);
    }
    for (const NamesAttr& a : kNames) {
        TNameList& names = o.mNames[a.kind][a.moment];
        names.clear();
        XmlAttrSplit(e, a.name, ',', names);
    }

    o.SetHintMode(XmlAttrString(e, "hint_mod", "default"));
    o.mCursorName = XmlAttrString(e, "c", "");
    // The short name wins; "cursor" counts only when "c" is absent or empty.
    if (o.mCursorName.empty()) o.mCursorName = XmlAttrString(e, "cursor", "");
    o.mWrongToolHints.clear();
    std::vector<const TiXmlElement*> wrongToolHints;
    XmlChildElements(e, "wrongtoolhint", wrongToolHints);
    // One record per child, in file order. Children naming the same tool are not merged, each
    // keeps its own hints.
    for (const TiXmlElement* child : wrongToolHints) {
        TWrongToolHint hint;
        hint.tool = XmlAttrString(child, "tool", "");
        XmlAttrSplit(child, "hints", ',', hint.hints);
        o.mWrongToolHints.push_back(std::move(hint));
    }
    o.mHintExecuterName = XmlAttrString(e, "hintexe", "hint");
    // The default above covers an absent attribute only. A present but empty hintexe also has to
    // end as "hint" before the lookup below.
    if (o.mHintExecuterName.empty()) o.mHintExecuterName = "hint";
    o.mHintExecuter = FindExecuter(o.mHintExecuterName);

    o.clickDelay = XmlAttrFloat(e, "delayclick", 0.0f);
    // An object that takes tools accepts one tool click unless maxclickstool says otherwise. Both
    // the lists and the integers must be read by now.
    if (!o.mToolList.empty() && o.toolClickLimit == kUnlimitedClicks) o.toolClickLimit = 1;
    // Turns percent into an alpha of 0 to 255. Multiplying first matters in whole numbers: the
    // default 25 gives 6375 / 100 = 63, while 25 / 100 would already be 0.
    o.hitThreshold = XmlAttrInt(e, "testalpha", 25) * 255 / 100;

    o.mAlpha = XmlAttrFloat(e, "a", o.mAlpha, "alpha");
    o.mAngle = XmlAttrFloat(e, "angle", 0.0f) * kDegreesToRadians;
    const float scale = XmlAttrFloat(e, "scale", 1.0f, kXmlFactors);
    o.mScaleX = scale;
    o.mScaleY = scale;
    const float scaleX = XmlAttrFloat(e, "scalex", 1.0f, kXmlFactors);
    const float scaleY = XmlAttrFloat(e, "scaley", 1.0f, kXmlFactors);
    // An axis factor replaces the common scale and does not multiply it: scale 2 with scalex 3
    // gives 3 across and 2 down. A factor of 1 reads the same as an absent one and leaves the
    // common scale.
    if (scaleX != 1.0f) o.mScaleX = scaleX;
    if (scaleY != 1.0f) o.mScaleY = scaleY;
    const std::string blend = XmlAttrString(e, "blendmode", "");
    // The texts must match exactly; an empty or unknown one falls to mode 1.
    o.blendMode = blend == "additive" ? 2 : blend == "multiplicative" ? 3 : 1;

    o.mBaseX = XmlAttrFloat(e, "x", 0.0f);
    o.mBaseY = XmlAttrFloat(e, "y", 0.0f);
    o.mWidth = XmlAttrFloat(e, "w", 0.0f);
    o.mHeight = XmlAttrFloat(e, "h", 0.0f);
    // Taken only now because the screen position has to reflect the base position just read.
    o.startScreenX = CoordinateOf(o.GetScreenX());
    o.startScreenY = CoordinateOf(o.GetScreenY());
    o.mUserValue = XmlAttrFloat(e, "tag", 0.0f);

    o.mToolEntries.clear();
    // ParseToolEntries appends, hence the clear before it. Each entry keeps a plain pointer to
    // this object, which holds only while the object stays at its address.
    ParseToolEntries(XmlAttrString(e, "tools", ""), &o, o.mToolEntries);
    // Without a maxclicks the object allows as many clicks as it has entries: "key;lamp;rope"
    // gives 3. A limit given in the file stays, even when it is smaller than the list.
    if (!o.mToolEntries.empty() && o.clickLimit == kUnlimitedClicks) {
        o.clickLimit = static_cast<int32_t>(o.mToolEntries.size());
    }
    o.mEventToolEntries.clear();
    ParseToolEntriesAfterEvent(XmlAttrString(e, "toolsae", ""), o.mEventToolEntries);

    // An empty text under the long name counts as absent and lets the alias speak. The parser is
    // called even when both are empty, which clears the list.
    for (const ActionAttr& a : kActions) {
        std::string text = XmlAttrString(e, a.name, "");
        if (text.empty()) text = XmlAttrString(e, a.alias, "");
        ParseObjectActionList(text, o.mActions[a.verb][a.moment]);
    }
    for (const GroupsAttr& a : kTasks) ParseTaskList(XmlAttrString(e, a.name, ""), o.mTasks[a.moment]);
    for (const GroupsAttr& a : kRemoveTasks) ParseTaskList(XmlAttrString(e, a.name, ""), o.mRemoveTasks[a.moment]);
    for (const GroupsAttr& a : kFlags) ParseFlagList(XmlAttrString(e, a.name, ""), o.mFlags[a.moment]);
    for (const GroupsAttr& a : kStates) ParseStateList(XmlAttrString(e, a.name, ""), o.mStates[a.moment]);

    o.mClickExecuterName = XmlAttrString(e, "exe", "");
    // With no executer named, an object with tool entries gets one by whether it also needs a
    // tool: "tools" alone gives "tool", "tools" together with "tool" gives "toolaftertool". This
    // relies on both lists being read already.
    if (o.mClickExecuterName.empty() && !o.mToolEntries.empty()) {
        o.mClickExecuterName = o.mToolList.empty() ? "tool" : "toolaftertool";
    }
    o.mClickExecuter = o.mClickExecuterName.empty() ? nullptr : FindExecuter(o.mClickExecuterName);
    o.toolPower = XmlAttrFloat(e, "toolpower", -1.0f);
    // Read after the start screen position, which therefore holds no rotation centre.
    o.tcx = XmlAttrInt(e, "tcx", 0);
    o.tcy = XmlAttrInt(e, "tcy", 0);

    int32_t sheet[4] = {0, 0, 0, 0};
    // The third and fourth numbers are the width and height of one frame. Without four readable
    // numbers the whole block is passed over and the frame fields stay untouched here.
    if (XmlAttrInt4(sheet, ".", e, "texrects")) {
        const int32_t frames = XmlAttrInt(e, "frames", 0);
        const int32_t sheetWidth = XmlAttrInt(e, "texw", 0);
        o.mCurrentFrame = XmlAttrInt(e, "startframe", 0);
        o.mFrameDelay = XmlAttrFloat(e, "framedelay", 0.0f);
        const std::string mode = XmlAttrString(e, "animmode", "");
        o.mFrameMode = mode == "loop" ? 1 : mode == "noloop" ? 2 : 0;
        // A count of 0 or less leaves the frame list as it is; only a positive one rebuilds it.
        if (frames > 0) {
            o.mFrames.clear();
            // The count comes straight from the file, so it is capped before the loop: a huge
            // number would otherwise fill memory with rectangles.
            const int32_t kept = std::min(frames, kMaxObjectFrames);
            if (kept < frames) LogPrintf(GetLog(), "object %s: %d frames, %d kept", o.mName.c_str(), frames, kept);
            for (int32_t n = 0; n < kept; ++n) o.mFrames.push_back(FrameRect(n, sheet[2], sheet[3], sheetWidth));
        }
        // A start frame outside the list would show the whole sheet: the first frame.
        if (!o.mFrames.empty() && (o.mCurrentFrame < 0 || o.mCurrentFrame >= static_cast<int32_t>(o.mFrames.size()))) {
            o.mCurrentFrame = 0;
        }
    }
    XmlAttrInt4(o.mClipRect, ".", e, "cliprect");
    o.solved = false;
}

void TObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObjectLoader::Load(*this, element, textureFolder);
}
