#include "engine/SceneLoader.h"

#include <set>

#include "engine/Engine.h"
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

float Num(const json& j, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) Fail(std::string("\"") + key + "\" must be a number");
  return j[key].get<float>();
}

bool Bool(const json& j, const char* key, bool fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
  return j[key].get<bool>();
}

std::string Str(const json& j, const char* key, const std::string& fallback = "") {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_string()) Fail(std::string("\"") + key + "\" must be text");
  return j[key].get<std::string>();
}

std::vector<float> Floats(const json& j, const char* key, size_t minCount, size_t maxCount) {
  const json& v = j[key];
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
    Fail(std::string("\"") + key + "\" must be a list of " + std::to_string(minCount) + " to " +
         std::to_string(maxCount) + " numbers");
  std::vector<float> out;
  for (auto& x : v) {
    if (!x.is_number()) Fail(std::string("\"") + key + "\" must hold numbers");
    out.push_back(x.get<float>());
  }
  return out;
}

Vec3 ToVec3(const std::vector<float>& v, float z = 0) {
  return {v[0], v[1], v.size() > 2 ? v[2] : z};
}

Color ColorOf(const json& j, const char* key, Color fallback) {
  if (!j.contains(key)) return fallback;
  Color c;
  if (!j[key].is_string() || !Color::Parse(j[key].get<std::string>(), c))
    Fail(std::string("\"") + key + "\" must be a colour like \"#rrggbb\" or \"#rrggbbaa\"");
  return c;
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

// A word from a fixed set of choices, e.g. "align": "left".
template <class E>
E Choice(const json& j, const char* key, const char* fallback,
         std::initializer_list<std::pair<const char*, E>> choices) {
  std::string word = Str(j, key, fallback);
  for (auto& [name, value] : choices)
    if (word == name) return value;
  Fail(std::string("unknown ") + key + " \"" + word + "\"");
}

void CheckPicture(Engine& engine, const std::string& picture) {
  if (!picture.empty() && !engine.GetResources().Find(picture)) Fail("picture \"" + picture + "\" not found");
}

void ReadImage(Engine& engine, Object& o, const json& j) {
  if (!j.is_object()) Fail("\"image\" must be an object");
  auto& img = o.AddComponent<Image>();
  img.picture = Str(j, "picture");
  CheckPicture(engine, img.picture);
  img.color = ColorOf(j, "color", img.color);
  img.SetFillAmount(Num(j, "fill", 1));
  img.fillMethod = Choice<FillMethod>(j, "fillMethod", "horizontal",
                                      {{"horizontal", FillMethod::HORIZONTAL},
                                       {"vertical", FillMethod::VERTICAL},
                                       {"radial", FillMethod::RADIAL}});
  img.fillFromEnd = Bool(j, "fillFromEnd", false);
  img.raycastTarget = Bool(j, "raycast", true);
  img.cornerRadius = Num(j, "corner", 0);
}

void ReadText(Engine& engine, Object& o, const json& j) {
  if (!j.is_object()) Fail("\"text\" must be an object");
  auto& t = o.AddComponent<Text>();
  if (j.contains("value") && j.contains("entry"))
    Fail("\"text\" takes a \"value\" or an \"entry\", not both");
  t.text = Str(j, "value");
  t.entry = Str(j, "entry");
  if (!t.entry.empty()) t.text = engine.TextFor(t.entry);
  t.fontSize = Num(j, "size", t.fontSize);
  t.color = ColorOf(j, "color", t.color);
  t.align = Choice<Align>(j, "align", "center",
                          {{"left", Align::LEFT}, {"center", Align::CENTER}, {"right", Align::RIGHT}});
  t.valign = Choice<VAlign>(j, "valign", "middle",
                            {{"top", VAlign::TOP}, {"middle", VAlign::MIDDLE}, {"bottom", VAlign::BOTTOM}});
  t.wrap = Bool(j, "wrap", true);
  t.shrinkToFit = Bool(j, "shrink", false);
  t.bold = Bool(j, "bold", false);
  t.font = Str(j, "font");
  t.outline = ColorOf(j, "outline", t.outline);
  t.outlineWidth = Num(j, "outlineWidth", t.outline.a ? 2.0f : 0.0f);
}

void ReadAnimator(Engine& engine, Object& o, const json& j) {
  if (!j.is_object()) Fail("\"animator\" must be an object");
  auto& a = o.AddComponent<Animator>();
  a.idleClip = Str(j, "idle");
  if (j.contains("clips")) {
    if (!j["clips"].is_object()) Fail("\"animator.clips\" must be an object");
    for (auto& [name, c] : j["clips"].items()) {
      Animator::Clip clip;
      clip.duration = Num(c, "duration", clip.duration);
      clip.loop = Bool(c, "loop", false);
      if (c.contains("frames")) {
        if (!c["frames"].is_array()) Fail("clip \"" + name + "\": \"frames\" must be a list");
        for (auto& f : c["frames"]) {
          Animator::Keyframe k;
          k.time = Num(f, "t", 0);
          k.picture = Str(f, "picture");
          CheckPicture(engine, k.picture);
          if (f.contains("scale")) {
            k.hasScale = true;
            k.scale = ToVec3(Floats(f, "scale", 2, 3), 1);
          }
          if (f.contains("offset")) {
            k.hasOffset = true;
            k.offset = ToVec3(Floats(f, "offset", 2, 3));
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
  if (!j.is_object()) Fail("\"collider\" must be an object");
  auto& c = o.AddComponent<Collider2D>();
  c.shape = Choice<Collider2D::Shape>(
      j, "shape", "box", {{"box", Collider2D::Shape::BOX}, {"circle", Collider2D::Shape::CIRCLE}});
  if (j.contains("size")) {
    auto s = Floats(j, "size", 2, 2);
    c.size = {s[0], s[1]};
  } else {
    c.size = o.LocalSize();
  }
  c.radius = Num(j, "radius", c.size.x * 0.5f);
  if (j.contains("offset")) {
    auto s = Floats(j, "offset", 2, 2);
    c.offset = {s[0], s[1]};
  }
  c.isTrigger = Bool(j, "trigger", true);
}

const std::set<std::string> KNOWN_KEYS = {"name",       "tag",        "active",   "rect",     "pos",
                                          "size",       "scale",      "image",    "text",     "button",
                                          "slider",     "scrollSnap", "animator", "collider", "audio",
                                          "components", "children",   "template", "comment"};

}  // namespace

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
    // Read in place: a copy per level would cost the square of the depth.
    const json& j = spec;
    if (spec.contains("template")) {
      std::string path = Str(spec, "template");
      auto found = engine.GetResources().FindTemplate(path);
      if (!found) Fail("template \"" + path + "\" not found");
      auto text = engine.GetResources().LoadText(path + ".json");
      json base = json::parse(text ? *text : std::string(), nullptr, false);
      if (base.is_discarded() || !base.is_object()) Fail("template \"" + path + "\" is not valid JSON");
      if (depth > 8) Fail("templates nested too deeply (a template that includes itself?)");
      for (auto& [k, v] : spec.items())
        if (k != "template") base[k] = v;
      ++depth;
      Object* o = BuildObject(engine, base, *found, scene, parent, created, error);
      --depth;
      return o;
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      Fail("every object needs a \"name\"");
    for (auto& [k, v] : j.items())
      if (!KNOWN_KEYS.count(k)) Fail("unknown key \"" + k + "\"");

    Object& o = scene.CreateObject(objectName, parent);
    created.push_back(&o);
    o.SetTag(Str(j, "tag"));
    o.SetActive(Bool(j, "active", true));
    if (j.contains("rect")) {
      const json& r = j["rect"];
      if (!r.is_object()) Fail("\"rect\" must be an object");
      RectTransform rt;
      std::string anchor = Str(r, "anchor", "center");
      if (!ParseAnchor(anchor, rt.anchor)) Fail("unknown anchor \"" + anchor + "\"");
      if (r.contains("size")) {
        auto s = Floats(r, "size", 2, 2);
        rt.size = {s[0], s[1]};
      } else if (rt.anchor == Anchor::STRETCH) {
        rt.size = {0, 0};
      }
      o.MakeUi(rt);
      if (r.contains("pos")) o.SetLocalPosition(ToVec3(Floats(r, "pos", 2, 3)));
    } else {
      if (j.contains("pos")) o.SetLocalPosition(ToVec3(Floats(j, "pos", 2, 3)));
      if (j.contains("size")) {
        auto s = Floats(j, "size", 2, 2);
        o.SetWorldSize({s[0], s[1]});
      }
    }
    if (j.contains("scale")) o.SetLocalScale(ToVec3(Floats(j, "scale", 2, 3), 1));
    if (j.contains("image")) ReadImage(engine, o, j["image"]);
    if (j.contains("text")) ReadText(engine, o, j["text"]);
    if (j.contains("button")) {
      const json& b = j["button"];
      if (!b.is_object()) Fail("\"button\" must be an object");
      auto& button = o.AddComponent<Button>();
      button.onClick = Calls(engine, b, "onClick");
      button.interactable = Bool(b, "interactable", true);
      if (b.contains("keys")) {
        if (!b["keys"].is_array()) Fail("\"keys\" must be a list");
        for (auto& k : b["keys"]) {
          if (!k.is_string() || !KnownKey(k.get<std::string>())) Fail("unknown key name " + k.dump());
          button.keys.push_back(k.get<std::string>());
        }
      }
    }
    if (j.contains("slider")) {
      const json& s = j["slider"];
      if (!s.is_object()) Fail("\"slider\" must be an object");
      auto& slider = o.AddComponent<Slider>();
      slider.SetValueWithoutNotify(Num(s, "value", 0));
      slider.onValueChanged = Calls(engine, s, "onValueChanged");
    }
    if (j.contains("scrollSnap")) {
      const json& s = j["scrollSnap"];
      if (!s.is_object()) Fail("\"scrollSnap\" must be an object");
      auto& list = o.AddComponent<ScrollSnap>();
      list.onPanelChanged = Calls(engine, s, "onPanelChanged");
      list.panelSpacing = Num(s, "spacing", 0);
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
