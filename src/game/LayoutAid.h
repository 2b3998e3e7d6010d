#pragma once
// Editor-made helpers placed on screen timelines that no code names. Each does one step when
// it enters its first frame: an invisible area that still takes presses, a note that removes
// itself, and a background alignment guide that hides and removes itself.
#include <memory>
#include <string>

#include "platform/MovieClip.h"

namespace rt {
class Library;
}

class LayoutAid : public rt::MovieClip {
  public:
    /// What the helper does on its first frame.
    enum Step : int {
        STEP_INVISIBLE_AREA = 1,   ///< opacity 0, stays in place and takes pointer input
        STEP_REMOVE = 2,           ///< removes itself from its parent
        STEP_HIDE_AND_REMOVE = 3,  ///< hides itself, then removes itself from its parent
    };
    /// The library symbols bound to this class, one per step.
    static constexpr const char* AREA_SYMBOL = "LayoutAidArea";
    static constexpr const char* NOTE_SYMBOL = "LayoutAidNote";
    static constexpr const char* GUIDE_SYMBOL = "LayoutAidGuide";

    LayoutAid(const std::string& symbolName, int step);
    ~LayoutAid() override;

    /// Binds the three symbols to this class so that timelines placing them make helpers.
    /// Call before building a clip that places them; binding again changes nothing.
    static void bindSymbols(rt::Library& lib);

    const int step;  ///< see Step

  private:
    void firstFrame();
    void doStep();
    /// A removal waiting for the parent holds this weakly (none reaches a destroyed helper).
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
