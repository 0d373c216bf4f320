#include "engine/SceneLoader.h"

#include <set>

#include "engine/Engine.h"
#include "engine/Properties.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

using nlohmann::json;

struct LoadError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& what) {
  throw LoadError{what};
}

Vec3 ToVec3(const std::vector<float>& v, float z = 0) {
  return {v[0], v[1], v.size() > 2 ? v[2] : z};
}

bool KnownKey(const std::string& k) {
  static const std::set<std::string> named = {"Left", "Right", "Up", "Down", "Tab", "Return", "Space",
                                              "Escape", "Backspace", "F11", "WheelUp", "WheelDown",
                                              // game controller buttons
                                              "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadL",
                                              "PadR"};
  if (named.count(k)) return true;
  if (k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9'))) return true;
  return false;
}

std::vector<HandlerCall> Calls(Engine& engine, const json& j, const char* key) {
  std::vector<HandlerCall> calls;
  if (!j.contains(key)) return calls;
  const json& v = j[key];
  std::vector<json> items;
  if (v.is_array())
    items.assign(v.begin(), v.end());
  else
    items.push_back(v);
  for (auto& item : items) {
    HandlerCall call;
    if (item.is_string()) {
      call.handler = item.get<std::string>();
    } else if (item.is_object() && item.contains("call") && item["call"].is_string()) {
      call.handler = item["call"].get<std::string>();
      if (item.contains("arg")) {
        const json& arg = item["arg"];
        if (arg.is_string() && arg.get<std::string>() == "self") {
          call.argKind = HandlerCall::ArgKind::SELF;
        } else if (arg.is_string()) {
          call.argKind = HandlerCall::ArgKind::TEXT;
          call.text = arg.get<std::string>();
        } else if (arg.is_number()) {
          call.argKind = HandlerCall::ArgKind::NUMBER;
          call.number = arg.get<double>();
        } else {
          Fail(std::string("\"") + key + "\": \"arg\" must be \"self\", a text or a number");
        }
      }
    } else {
      Fail(std::string("\"") + key + "\" must be \"Type.Method\" or {\"call\": ..., \"arg\": ...}");
    }
    if (!engine.GetRegistry().HasHandler(call.handler)) Fail("unknown handler \"" + call.handler + "\"");
    calls.push_back(std::move(call));
  }
  return calls;
}

void CheckPicture(Engine& engine, const std::string& picture) {
  if (!picture.empty() && !engine.GetResources().Find(picture)) Fail("picture \"" + picture + "\" not found");
}

void ReadImage(Engine& engine, Object& o, const json& j) {
  Properties p(j, "image");
  p.OnlyKeys({"picture", "color", "fill", "fillMethod", "fillFromEnd", "raycast", "corner"});
  auto& img = o.AddComponent<Image>();
  img.picture = p.Text("picture");
  CheckPicture(engine, img.picture);
  img.color = p.Colour("color", img.color);
  img.SetFillAmount(p.Number("fill", 1));
  img.fillMethod = p.Choice<FillMethod>("fillMethod", "horizontal",
                                        {{"horizontal", FillMethod::HORIZONTAL},
                                         {"vertical", FillMethod::VERTICAL},
                                         {"radial", FillMethod::RADIAL}});
  img.fillFromEnd = p.Flag("fillFromEnd", false);
  img.raycastTarget = p.Flag("raycast", true);
  img.cornerRadius = p.Number("corner", 0);
}

void ReadText(Engine& engine, Object& o, const json& j) {
  Properties p(j, "text");
  p.OnlyKeys({"value", "entry", "size", "color", "align", "valign", "wrap", "balance", "shrink", "sizeGroup",
              "bold", "font", "outline", "outlineWidth"});
  if (p.Has("value") && p.Has("entry")) Fail("\"text\" takes a \"value\" or an \"entry\", not both");
  auto& t = o.AddComponent<Text>();
  t.text = p.Text("value");
  t.entry = p.Text("entry");
  if (!t.entry.empty()) t.text = engine.TextFor(t.entry);
  t.fontSize = p.Number("size", t.fontSize);
  t.color = p.Colour("color", t.color);
  t.align = p.Choice<Align>("align", "center",
                            {{"left", Align::LEFT}, {"center", Align::CENTER}, {"right", Align::RIGHT}});
  t.valign = p.Choice<VAlign>("valign", "middle",
                              {{"top", VAlign::TOP}, {"middle", VAlign::MIDDLE}, {"bottom", VAlign::BOTTOM}});
  t.wrap = p.Flag("wrap", true);
  t.balance = p.Flag("balance", true);
  t.shrinkToFit = p.Flag("shrink", false);
  t.sizeGroup = p.Text("sizeGroup");
  t.bold = p.Flag("bold", false);
  t.font = p.Text("font");
  t.outline = p.Colour("outline", t.outline);
  t.outlineWidth = p.Number("outlineWidth", t.outline.a ? 2.0f : 0.0f);
}

void ReadButton(Engine& engine, Object& o, const json& j) {
  Properties p(j, "button");
  p.OnlyKeys({"onClick", "keys", "interactable"});
  auto& button = o.AddComponent<Button>();
  button.onClick = Calls(engine, j, "onClick");
  button.interactable = p.Flag("interactable", true);
  if (p.Has("keys")) {
    if (!j["keys"].is_array()) Fail("\"keys\" must be a list");
    for (auto& k : j["keys"]) {
      if (!k.is_string() || !KnownKey(k.get<std::string>())) Fail("unknown key name " + k.dump());
      button.keys.push_back(k.get<std::string>());
    }
  }
}

void ReadAnimator(Engine& engine, Object& o, const json& j) {
  Properties p(j, "animator");
  p.OnlyKeys({"idle", "clips"});
  auto& a = o.AddComponent<Animator>();
  a.idleClip = p.Text("idle");
  if (p.Has("clips")) {
    if (!j["clips"].is_object()) Fail("\"animator.clips\" must be an object");
    for (auto& [name, c] : j["clips"].items()) {
      Properties clipProps(c, "clip " + name);
      clipProps.OnlyKeys({"duration", "loop", "frames"});
      Animator::Clip clip;
      clip.duration = clipProps.Number("duration", clip.duration);
      clip.loop = clipProps.Flag("loop", false);
      if (clipProps.Has("frames")) {
        if (!c["frames"].is_array()) Fail("clip \"" + name + "\": \"frames\" must be a list");
        for (auto& f : c["frames"]) {
          Properties frame(f, "frame");
          frame.OnlyKeys({"t", "picture", "scale", "offset"});
          Animator::Keyframe k;
          k.time = frame.Number("t", 0);
          k.picture = frame.Text("picture");
          CheckPicture(engine, k.picture);
          if (frame.Has("scale")) {
            k.hasScale = true;
            k.scale = ToVec3(frame.Numbers("scale", 2, 3), 1);
          }
          if (frame.Has("offset")) {
            k.hasOffset = true;
            k.offset = ToVec3(frame.Numbers("offset", 2, 3));
          }
          clip.frames.push_back(k);
        }
      }
      a.clips[name] = std::move(clip);
    }
  }
  if (!a.idleClip.empty() && !a.clips.count(a.idleClip))
    Fail("idle clip \"" + a.idleClip + "\" is not a clip");
}

void ReadCollider(Object& o, const json& j) {
  Properties p(j, "collider");
  p.OnlyKeys({"shape", "size", "radius", "offset", "trigger"});
  auto& c = o.AddComponent<Collider2D>();
  c.shape = p.Choice<Collider2D::Shape>(
      "shape", "box", {{"box", Collider2D::Shape::BOX}, {"circle", Collider2D::Shape::CIRCLE}});
  if (p.Has("size")) {
    auto s = p.Numbers("size", 2, 2);
    c.size = {s[0], s[1]};
  } else {
    c.size = o.LocalSize();
  }
  c.radius = p.Number("radius", c.size.x * 0.5f);
  if (p.Has("offset")) {
    auto s = p.Numbers("offset", 2, 2);
    c.offset = {s[0], s[1]};
  }
  c.isTrigger = p.Flag("trigger", true);
}

const std::set<std::string> KNOWN_KEYS = {
    "name",     "tag",      "active",    "rect",       "pos",      "size",      "scale", "image",
    "text",     "button",   "slider",    "scrollSnap", "animator", "collider",  "audio", "components",
    "children", "template", "overrides", "style",      "comment",  "focusGroup"};

constexpr int MAX_TEMPLATE_DEPTH = 8;
constexpr int MAX_STYLE_DEPTH = 8;

// The object below `object` at `path` ("Panel/Label"), by the names in its "children". Where the way
// leads through a use of another template, that use is returned with the rest of the path in `rest`:
// the override goes on to it.
json* ChildSpec(json& object, const std::string& path, std::string& rest) {
  json* at = &object;
  size_t from = 0;
  rest.clear();
  while (from <= path.size()) {
    if (at->contains("template")) {
      rest = path.substr(from);
      return at;
    }
    size_t slash = path.find('/', from);
    std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    json* next = nullptr;
    if (at->contains("children") && (*at)["children"].is_array())
      for (auto& child : (*at)["children"])
        if (child.is_object() && child.contains("name") && child["name"] == part) {
          next = &child;
          break;
        }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return at;
}

// A template's object with the keys given beside "template" merged in (objects key by key, anything
// else replaced, null removes) and "overrides" merged into the named children.
json ExpandTemplate(Engine& engine, const json& spec, std::string& file) {
  Properties p(spec, "object");
  std::string path = p.Text("template");
  auto found = engine.GetResources().FindTemplate(path);
  if (!found) Fail("template \"" + path + "\" not found");
  auto text = engine.GetResources().LoadText(path + ".json");
  json base = json::parse(text ? *text : std::string(), nullptr, false);
  if (base.is_discarded() || !base.is_object()) Fail("template \"" + path + "\" is not valid JSON");
  json patch = spec;
  patch.erase("template");
  patch.erase("overrides");
  base.merge_patch(patch);
  if (spec.contains("overrides")) {
    const json& overrides = spec["overrides"];
    if (!overrides.is_object()) Fail("\"overrides\" must be an object of child paths");
    for (auto& [childPath, childPatch] : overrides.items()) {
      if (!childPatch.is_object()) Fail("override of \"" + childPath + "\" must be an object");
      std::string rest;
      json* child = ChildSpec(base, childPath, rest);
      if (!child) {
        std::string why = "template \"" + path;
        Fail(why.append("\" has no child \"").append(childPath).append("\" to override"));
      }
      if (rest.empty())
        child->merge_patch(childPatch);
      else
        (*child)["overrides"][rest].merge_patch(childPatch);
    }
  }
  file = *found;
  return base;
}

// The object with its style's keys beneath its own (a style may itself name a style).
json ApplyStyle(const json& styles, const json& object, int depth = 0) {
  std::string name = Properties(object, "object").Text("style");
  if (!styles.is_object() || !styles.contains(name)) Fail("unknown style \"" + name + "\"");
  if (depth > MAX_STYLE_DEPTH) Fail("styles nested too deeply (a style that names itself?)");
  json base = styles[name];
  if (!base.is_object()) Fail("style \"" + name + "\" must be an object");
  if (base.contains("style")) base = ApplyStyle(styles, base, depth + 1);
  json own = object;
  own.erase("style");
  base.erase("style");
  base.merge_patch(own);
  return base;
}

}  // namespace

bool SceneLoader::LoadStyles(const Resources& resources, const json* sceneStyles, json& out,
                             std::string& error) {
  out = json::object();
  if (auto file = resources.Find(STYLES_FILE)) {
    auto text = resources.LoadText(STYLES_FILE);
    out = json::parse(text ? *text : std::string(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
      error = *file + ": not valid JSON (an object of styles by name)";
      out = json::object();
      return false;
    }
  }
  if (sceneStyles) {
    if (!sceneStyles->is_object()) {
      error = "\"styles\" must be an object of styles by name";
      return false;
    }
    out.merge_patch(*sceneStyles);
  }
  return true;
}

Object* SceneLoader::BuildObject(Engine& engine, const json& spec, const std::string& file, Scene& scene,
                                 Object* parent, std::vector<Object*>& created, std::string& error) {
  static thread_local int depth = 0;
  static thread_local int nesting = 0;
  // Every level of children and templates counts: a file nested deeper than any screen needs is refused
  // before it can exhaust the stack.
  struct Level {
    Level() { ++nesting; }
    ~Level() { --nesting; }
  } level;
  std::string objectName = spec.is_object() && spec.contains("name") && spec["name"].is_string()
                               ? spec["name"].get<std::string>()
                           : spec.is_object() && spec.contains("template") && spec["template"].is_string()
                               ? spec["template"].get<std::string>()
                               : std::string("?");
  try {
    if (!spec.is_object()) Fail("an object must be a JSON object");
    if (nesting > MAX_NESTING)
      Fail("objects nested more than " + std::to_string(MAX_NESTING) + " deep (children or templates)");
    if (spec.contains("template")) {
      if (depth > MAX_TEMPLATE_DEPTH) Fail("templates nested too deeply (a template that includes itself?)");
      // Checked here, so that the line names the file that holds the key, not the template's.
      for (auto& [k, v] : spec.items())
        if (!KNOWN_KEYS.count(k)) Fail("unknown key \"" + k + "\"");
      std::string templateFile;
      json base = ExpandTemplate(engine, spec, templateFile);
      ++depth;
      Object* o = BuildObject(engine, base, templateFile, scene, parent, created, error);
      --depth;
      return o;
    }
    if (spec.contains("overrides")) Fail("\"overrides\" only goes beside a \"template\"");
    json styled;
    if (spec.contains("style")) {
      json shared;
      if (scene.Styles().is_null() && !LoadStyles(engine.GetResources(), nullptr, shared, error)) Fail(error);
      styled = ApplyStyle(scene.Styles().is_null() ? shared : scene.Styles(), spec);
    }
    // Read in place unless styled: a copy per level would cost the square of the depth.
    const json& j = spec.contains("style") ? styled : spec;
    Properties props(j, "object");
    if (props.Text("name").empty()) Fail("every object needs a \"name\"");
    for (auto& [k, v] : j.items())
      if (!KNOWN_KEYS.count(k)) Fail("unknown key \"" + k + "\"");

    Object& o = scene.CreateObject(objectName, parent);
    created.push_back(&o);
    o.SetTag(props.Text("tag"));
    o.SetActive(props.Flag("active", true));
    o.SetFocusGroup(props.Flag("focusGroup", false));
    if (props.Has("rect")) {
      Properties r(j["rect"], "rect");
      r.OnlyKeys({"anchor", "pos", "size"});
      RectTransform rt;
      std::string anchor = r.Text("anchor", "center");
      if (!ParseAnchor(anchor, rt.anchor)) Fail("unknown anchor \"" + anchor + "\"");
      if (r.Has("size")) {
        auto s = r.Numbers("size", 2, 2);
        rt.size = {s[0], s[1]};
      } else if (rt.anchor == Anchor::STRETCH) {
        rt.size = {0, 0};
      }
      o.MakeUi(rt);
      if (r.Has("pos")) o.SetLocalPosition(ToVec3(r.Numbers("pos", 2, 3)));
    } else {
      if (props.Has("pos")) o.SetLocalPosition(ToVec3(props.Numbers("pos", 2, 3)));
      if (props.Has("size")) {
        auto s = props.Numbers("size", 2, 2);
        o.SetWorldSize({s[0], s[1]});
      }
    }
    if (props.Has("scale")) o.SetLocalScale(ToVec3(props.Numbers("scale", 2, 3), 1));
    if (props.Has("image")) ReadImage(engine, o, j["image"]);
    if (props.Has("text")) ReadText(engine, o, j["text"]);
    if (props.Has("button")) ReadButton(engine, o, j["button"]);
    if (props.Has("slider")) {
      Properties s(j["slider"], "slider");
      s.OnlyKeys({"value", "onValueChanged"});
      auto& slider = o.AddComponent<Slider>();
      slider.SetValueWithoutNotify(s.Number("value", 0));
      slider.onValueChanged = Calls(engine, j["slider"], "onValueChanged");
    }
    if (props.Has("scrollSnap")) {
      Properties s(j["scrollSnap"], "scrollSnap");
      s.OnlyKeys({"onPanelChanged", "spacing"});
      auto& list = o.AddComponent<ScrollSnap>();
      list.onPanelChanged = Calls(engine, j["scrollSnap"], "onPanelChanged");
      list.panelSpacing = s.Number("spacing", 0);
    }
    if (j.contains("animator")) ReadAnimator(engine, o, j["animator"]);
    if (j.contains("collider")) ReadCollider(o, j["collider"]);
    if (j.contains("audio")) {
      std::string why;
      auto source = AudioSource::FromJson(j["audio"], why);
      if (!source) Fail(why.empty() ? "bad \"audio\"" : why);
      o.Attach(std::move(source));
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) Fail("\"components\" must be a list");
      for (auto& c : j["components"]) {
        std::string type;
        json props = json::object();
        if (c.is_string()) {
          type = c.get<std::string>();
        } else if (c.is_object() && c.contains("type") && c["type"].is_string()) {
          type = c["type"].get<std::string>();
          props = c;
        } else {
          Fail("a component is \"Type\" or {\"type\": \"Type\", ...}");
        }
        if (!engine.GetRegistry().HasComponent(type)) Fail("unknown component \"" + type + "\"");
        std::unique_ptr<Component> component;
        try {
          component = engine.GetRegistry().Create(type, props);
        } catch (const std::exception& e) {
          Fail("component \"" + type + "\": " + e.what());
        }
        if (!component) Fail("component \"" + type + "\" could not be made from its properties");
        o.Attach(std::move(component));
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail("\"children\" must be a list");
      for (auto& child : j["children"])
        if (!BuildObject(engine, child, file, scene, &o, created, error)) return nullptr;
    }
    return &o;
  } catch (const LoadError& e) {
    error = file + ": object '" + objectName + "': " + e.message;
  } catch (const std::exception& e) {
    error = file + ": object '" + objectName + "': " + e.what();
  }
  return nullptr;
}

bool SceneLoader::BuildList(Engine& engine, const json& objects, const std::string& file, Scene& scene,
                            Object* parent, std::vector<Object*>& created, std::string& error) {
  if (!objects.is_array()) {
    error = file + ": \"objects\" must be a list";
    return false;
  }
  for (auto& o : objects)
    if (!BuildObject(engine, o, file, scene, parent, created, error)) return false;
  return true;
}

}  // namespace engine
