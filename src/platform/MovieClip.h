#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Sprite.h"
#include "platform/Symbol.h"

namespace rt {

/// A timeline clip built from a library symbol. Frames count from 1. Timeline children
/// are made when their keyframe is entered; an instance that the next keyframe of the
/// same layer keeps (same name and symbol, or both unnamed with the same symbol and
/// order) stays the same object. Children added by code are left alone by the timeline.
class MovieClip : public Sprite {
  public:
    /// An empty one-frame clip.
    MovieClip();
    /// Built from the library symbol of this name; throws AssetError if there is none.
    explicit MovieClip(const std::string& symbolName);
    ~MovieClip() override;

    int currentFrame() const { return frame_; }
    int totalFrames() const { return symbol_ ? symbol_->frames : 1; }
    bool isPlaying() const { return playing_; }
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndStop(int f);
    void gotoAndPlay(int f);
    void nextFrame();  ///< stops; stays on the last frame at the end
    void prevFrame();  ///< stops; stays on frame 1 at the start

    /// Code that runs each time the playhead enters `frame` (by playing or a go-to),
    /// after the symbol's own frame actions. One script per frame; nullptr clears it.
    void addFrameScript(int frame, std::function<void()> fn);

    /// Advances one frame if playing (loops to 1 after the last). Called by the runtime.
    void advance();

    const Symbol* symbol() const { return symbol_; }
    std::string className() const override;
    /// Overrides the class name reported (game classes bound to a symbol set their own).
    void setClassName(std::string n) { className_ = std::move(n); }

  private:
    struct Live {
        int layer;
        int key;
        int item;
        DisplayObjectPtr obj;
    };
    const Symbol* symbol_ = nullptr;
    int frame_ = 1;
    bool playing_ = false;
    std::string className_;
    std::map<int, std::function<void()>> scripts_;
    std::vector<Live> live_;  ///< timeline-owned children, in layer order
    void enterFrame(int f, bool runActions);
    void syncTimeline(int f);
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace rt
