#pragma once
// The library's data model: symbols (timeline clips), pictures, editor texts and sound
// definitions, as read from assets/. See assets/README.md for the text format.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ShapeData.h"
#include "platform/TextField.h"

namespace rt {

struct Placement {
    enum Kind { SHAPE, INSTANCE, PICTURE, TEXT };
    Kind kind = SHAPE;
    std::string name;  ///< instance name ("" for none)
    std::string ref;   ///< symbol name (INSTANCE) or picture name (PICTURE)
    ShapeDataPtr shape;
    TextFormat format;
    std::string text;
    double boxWidth = 0, boxHeight = 0;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
    bool visible = true;
    int frame = 0;         ///< INSTANCE: frame to stop on when made (0: as the symbol starts)
    bool noInput = false;  ///< takes no pointer input (object and children)
    std::string file;
    int line = 0;
};

struct Keyframe {
    int start = 1;                 ///< first frame of this keyframe
    bool tween = false;            ///< transforms move linearly toward the next keyframe
    std::vector<Placement> items;  ///< bottom to top
};

struct Layer {
    std::string name;
    std::vector<Keyframe> keys;  ///< sorted by start; frames before the first are empty
    /// Keyframe holding frame f, or -1.
    int keyAt(int f) const;
};

struct FrameAction {
    enum Kind { STOP, PLAY, GOTO_AND_STOP, GOTO_AND_PLAY };
    Kind kind = STOP;
    int target = 0;
};

struct Symbol {
    std::string name;
    int frames = 1;
    std::vector<Layer> layers;  ///< bottom to top
    std::map<int, std::vector<FrameAction>> actions;
    std::string file;
    int line = 0;
};

struct SoundDef {
    std::string name;
    std::vector<std::string> lines;  ///< the definition's body, for the synthesiser
    std::string file;
    int line = 0;
};

/// Malformed or missing asset; the message names the file and line.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace rt
