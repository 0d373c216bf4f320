#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Object.h"

namespace engine {

class Engine;
class Scene;
class Resources;

// Scene and template files: JSON, short and flat. A scene file:
//
//   { "name": "Title", "styles": { NAME: STYLE, ... }, "objects": [ OBJECT, ... ] }
//
// "styles" (optional) changes the game's shared styles (STYLES_FILE) for this scene: each STYLE is
// merged over the shared one of that name (see "style" below).
//
// A template file ("Music/Music_0.json", a target point, ...) is one OBJECT. An OBJECT:
//
//   { "name": "RetryButton",            required
//     "tag": "Option",                  optional
//     "active": false,                  optional, default true (false: hidden)
//     "rect": { "anchor": "center", "pos": [0, -300], "size": [480, 120] },
//                                       a UI object: design pixels, y up, anchor of the parent's
//                                       rectangle (center top bottom left right topLeft topRight
//                                       bottomLeft bottomRight stretch)
//     "pos": [x, y, z], "size": [w, h], a world object: world units (100 design pixels each)
//     "scale": [sx, sy, sz],            optional local scale
//     "focusGroup": false,              true: the buttons below are one keyboard stop, ← and → move
//                                       among them (KeyboardFocus.h)
//     "image":  { "picture": "images/x.svg", "color": "#rrggbb[aa]", "fill": 1.0,
//                 "fillMethod": "horizontal|vertical|radial", "fillFromEnd": false,
//                 "raycast": true, "corner": 0 },
//     "text":   { "value": "..." | "entry": "retryText", "size": 40, "color": "#000000",
//                 "align": "left|center|right", "valign": "top|middle|bottom", "wrap": true,
//                 "balance": true, "shrink": false, "sizeGroup": "", "bold": false, "font": "",
//                 "outline": "#rrggbbaa", "outlineWidth": 2 },
//                                       "entry" names a catalogue entry stem: the label shows the
//                                       game's text source for it and follows language changes;
//                                       labels of one "sizeGroup" on show share the smallest size
//                                       any of them shrinks to
//     "button": { "onClick": CALLS, "keys": ["Left", "F"], "interactable": true },
//     "slider": { "value": 0.5, "onValueChanged": CALLS },
//     "scrollSnap": { "onPanelChanged": CALLS, "spacing": 0 },
//     "animator": { "idle": "Idle", "clips": { "Run": { "duration": 0.4, "loop": false,
//                   "frames": [ { "t": 0, "picture": "images/a.svg", "scale": [1.2,1.2,1],
//                                 "offset": [0, 10, 0] } ] } } },
//     "collider": { "shape": "box|circle", "size": [w, h], "radius": r, "offset": [x, y],
//                   "trigger": true },
//     "audio":  { "clip": "audio/Music_0.ogg", "loop": false, "volume": 1, "stream": true },
//     "components": [ "GameManager", { "type": "GameManager", "initTime": 6 } ],
//                                       game components by registered type, with properties
//     "style": "blueButtonLabel",       optional: a STYLE (part of an OBJECT, which may itself name a
//                                       "style") whose keys lie beneath the object's own
//     "children": [ OBJECT, ... ] }
//
// An OBJECT may instead be { "template": "Prefabs/SoundManager", ... }: the template file's object,
// with the keys given beside "template" merged into the template's own (JSON merge patch: objects key
// by key, lists and values replaced, null removes a key), and
//   "overrides": { "Label": { ... }, "Panel/Inner/Label": { ... } }
// merged the same way into the template's children by path of names (also through templates that the
// template uses).
//
// CALLS is one call or a list of them; a call is "Type.Method" or
//   { "call": "Type.Method", "arg": "self" | "SomeText" | 3 }
// and runs the registered handler on the first component of that type found in the scene.
//
// Objects may nest (children and templates together) at most MAX_NESTING deep.
//
// Anything unknown (a component type, a handler, a picture or clip that is not there, a key that is
// not one of the above) fails the load with a message naming the file and the object.
class SceneLoader {
 public:
  // The game's shared widget styles, by name.
  static constexpr const char* STYLES_FILE = "styles.json";
  // The shared styles with a scene file's own "styles" merged over them. False with `error` when
  // either is not an object.
  static bool LoadStyles(const Resources& resources, const nlohmann::json* sceneStyles, nlohmann::json& out,
                         std::string& error);
  // Deeper than any screen; a file nested deeper is refused with a message, not followed.
  static constexpr int MAX_NESTING = 64;

  // Builds the objects of `objects` (a list) into `scene` under `parent`. False with `error` set.
  static bool BuildList(Engine& engine, const nlohmann::json& objects, const std::string& file, Scene& scene,
                        Object* parent, std::vector<Object*>& created, std::string& error);
  static Object* BuildObject(Engine& engine, const nlohmann::json& object, const std::string& file,
                             Scene& scene, Object* parent, std::vector<Object*>& created, std::string& error);
};

}  // namespace engine
