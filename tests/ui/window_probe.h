/*
 * Turns window callbacks into text entries of the form "tag event", so one comparison with an
 * expected list checks both which calls came and in which order. The probe window notes a call
 * first and then, in most cases, runs the TMyWindow behaviour, so entries of children or parents
 * that the base class calls on come after its own. The probe listener adds the listener's view to
 * the same log. The log belongs to the test and must stay alive while anything can still write to
 * it.
 */
#pragma once
// A window that writes what happens to it into a shared call log ("A down 3,4"), so a
// test can read the order of events across several windows; and the messages and mouse
// records the tests hand to the window manager and to the windows.

#include <functional>
#include <string>
#include <vector>

#include "core/app_message.h"
#include "ui/window.h"
#include "ui/window_manager.h"

using TCallLog = std::vector<std::string>;

class TProbeWindow : public TMyWindow {
public:
    TProbeWindow(std::string tag, TCallLog* log, TMyWindow* parent = nullptr)
        : TMyWindow(parent), mTag(std::move(tag)), mLog(log) {}
    TProbeWindow(std::string tag, TCallLog* log, int32_t x, int32_t y, int32_t w, int32_t h, TMyWindow* parent = nullptr)
        : TProbeWindow(std::move(tag), log, parent) {
        SetRect(x, y, w, h);
    }
    ~TProbeWindow() override {
        // Lets a test learn of the deletion without touching the dead window; the bool must
        // outlive the window.
        if (destroyed != nullptr) *destroyed = true;
    }

    bool Update(float seconds) override {
        lastSeconds = seconds;
        ++updates;
        Note("update");
        // Runs before the base class updates the children, so changes the hook makes are in place
        // by then.
        if (onUpdate) onUpdate();
        return TMyWindow::Update(seconds);
    }
    // The numbers are the origin handed down for drawing, not the window's own position: a child
    // at 10,10 in a parent at 100,50 notes "draw 100,50".
    void DrawSelf() override { Note("draw " + Pos(GetDrawOriginX(), GetDrawOriginY())); }
    void DrawOver() override { Note("over"); }
    // The base call is wrapped in a lambda so that Mouse can note the event before a parent gets
    // it.
    void OnMouseDown(const TWindowMouseEvent& e) override { Mouse("down", e, [&] { TMyWindow::OnMouseDown(e); }); }
    void OnMouseUp(const TWindowMouseEvent& e) override { Mouse("up", e, [&] { TMyWindow::OnMouseUp(e); }); }
    void OnMouseMove(const TWindowMouseEvent& e) override { Mouse("move", e, [&] { TMyWindow::OnMouseMove(e); }); }
    // Drag, wheel and double click end here: the empty lambda means TMyWindow does not see them.
    void OnMouseDrag(const TWindowMouseEvent& e) override { Mouse("drag", e, [] {}); }
    void OnMouseWheel(const TWindowMouseEvent& e) override { Mouse("wheel", e, [] {}); }
    void OnDoubleClick(const TWindowMouseEvent& e) override { Mouse("double", e, [] {}); }
    void OnMouseEnter() override {
        Note("enter");
        TMyWindow::OnMouseEnter();
    }
    void OnMouseLeave() override {
        Note("leave");
        TMyWindow::OnMouseLeave();
    }
    void OnShow() override {
        Note("show");
        TMyWindow::OnShow();
    }
    void OnHide() override {
        Note("hide");
        TMyWindow::OnHide();
    }
    bool OnKeyDown(const TWindowKeyEvent& key) override {
        Note("key " + std::to_string(key.key));
        // With keyAnswer set the base class is not called, so the children do not see the key;
        // otherwise the base class's answer counts.
        return keyAnswer || TMyWindow::OnKeyDown(key);
    }
    bool OnKeyUp(const TWindowKeyEvent& key) override {
        Note("keyup " + std::to_string(key.key));
        return keyAnswer || TMyWindow::OnKeyUp(key);
    }
    void OnTextInput(int32_t c) override {
        Note("text " + std::to_string(c));
        TMyWindow::OnTextInput(c);
    }
    void ReloadTextures() override {
        ++reloads;
        TMyWindow::ReloadTextures();
    }

    // Keeps the whole record, since the log holds only x and y.
    TWindowMouseEvent last;
    float lastSeconds = 0.0f;
    int updates = 0;
    int reloads = 0;
    bool keyAnswer = false;
    bool* destroyed = nullptr;
    std::function<void()> onUpdate;

private:
    static std::string Pos(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
    void Note(const std::string& what) {
        // Without a log the probe still fills its fields, which is enough for tests that check no
        // order.
        if (mLog != nullptr) mLog->push_back(mTag + " " + what);
    }
    template <class Base>
    void Mouse(const char* what, const TWindowMouseEvent& e, Base base) {
        last = e;
        Note(std::string(what) + " " + Pos(e.x, e.y));
        base();
    }

    std::string mTag;
    TCallLog* mLog;
};

// A window listener that writes into the same log.
class TProbeListener : public TMyWindowListener {
public:
    explicit TProbeListener(TCallLog* log, std::string tag = "L") : mLog(log), mTag(std::move(tag)) {}
    void OnMouseEnter(TMyWindow*) override { mLog->push_back(mTag + " enter"); }
    void OnMouseLeave(TMyWindow*) override { mLog->push_back(mTag + " leave"); }
    void OnShown(TMyWindow*) override { mLog->push_back(mTag + " shown"); }
    void OnRemoved(TMyWindow*) override { mLog->push_back(mTag + " removed"); }
    // Answers hit tests from the flag and notes nothing, so they leave the log as it was.
    bool HitFilter(TMyWindow*, int32_t, int32_t) override { return hittable; }

    bool hittable = true;

private:
    TCallLog* mLog;
    std::string mTag;
};

namespace controltest {

// An application message as the frame loop makes it.
inline TAppMessage AppMessage(int32_t type, int32_t param, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0) {
    TAppMessage message;
    message.type = type;
    message.param = param;
    message.x = x;
    message.y = y;
    message.modifiers = modifiers;
    return message;
}

// Hands the window manager a message, as the frame loop does.
inline void Send(int32_t type, int32_t param, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0) {
    GetWindowManager()->DispatchEvent(AppMessage(type, param, x, y, modifiers));
}

// A mouse record at a point local to the control that gets it.
inline TWindowMouseEvent MouseAt(int32_t x, int32_t y = 0) {
    TWindowMouseEvent event;
    event.x = x;
    event.y = y;
    return event;
}

}  // namespace controltest
