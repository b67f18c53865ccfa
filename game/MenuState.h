#pragma once

#include "engine/core/KsState.h"
#include "platform/runtime/Ref.h"

namespace kestrel {
class KsSprite;
class KsText;
}  // namespace kestrel

// The first screen of the game and the one the score screen returns to: two credits over a
// dark cover, the title with a "start" prompt (first click), the briefing and tutorial with a
// "continue" prompt (second click), then the commander's spoken introduction, after which the
// battle starts on its own. All timing runs on the tween service; update only watches the two
// clicks and the full-screen key.
class MenuState : public kestrel::KsState {
public:
    explicit MenuState(int maxSize = 0);

    // Makes the class, its fields and its steps known by name ("MenuState"); run by the boot.
    static void registerClass();

    platform::Ref<kestrel::KsSprite> vardel;
    bool okEnter = false;
    platform::Ref<kestrel::KsSprite> title;
    platform::Ref<kestrel::KsSprite> tuto;
    platform::Ref<kestrel::KsSprite> start;
    platform::Ref<kestrel::KsSprite> cont;
    // A click now starts the briefing.
    bool okStart = false;
    platform::Ref<kestrel::KsSprite> briefing;
    // A click now ends the briefing.
    bool okContinue = false;
    // Only lends its bitmap to the mouse cursor.
    platform::Ref<kestrel::KsSprite> spriteCursor;
    platform::Ref<kestrel::KsSprite> black;
    platform::Ref<kestrel::KsText> name1;
    platform::Ref<kestrel::KsText> name2;

    // Steps of the scripted sequence, called by the tween service.
    virtual void setTitle1();
    virtual void setTitle2();
    virtual void tweenTitle();
    virtual void setStart();
    virtual void allowEnter();
    virtual void startSpeech();
    virtual void startSpeech2();
    virtual void showTuto();
    virtual void setContinue();
    virtual void showVardel();

    void create() override;
    void destroy() override;
    void update(double elapsed) override;

private:
    bool _destroyed = false;

    // The first click: the title flies out and the briefing comes in.
    void leaveTitle();
    // The second click: the briefing flies out and the commander comes in.
    void leaveBriefing();
    void addBackground();
    void addCredits();
    void addPictures();
};
