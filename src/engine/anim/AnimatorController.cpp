/*
 * Turns controller JSON into the read-only layer, state and transition tables that an Animator
 * plays, throwing on the first fault it finds. Within a layer the states come first; next links,
 * the default state and transitions follow, because those store indices into the finished state
 * list. Names are hashed here with Animator::StringToHash, so later lookups compare integers.
 * Triggers and condition parameters are hashed without a check against the declared parameters, so
 * a misspelt one loads without an error.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/scene/JsonFields.h"

namespace engine {
namespace {

using nlohmann::json;

// Being [[noreturn]], it lets functions that return a value, such as stateIndex, end on a call to
// it.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

AnimatorParameterType parseParamType(const std::string& t, const std::string& where) {
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    fail(where, "unknown parameter type \"" + t + "\" (bool, int, float or trigger)");
}

AnimatorConditionOp parseOp(const std::string& op, const std::string& where) {
    static const std::map<std::string, AnimatorConditionOp> ops = {
        {"true", AnimatorConditionOp::IsTrue},      {"false", AnimatorConditionOp::IsFalse},
        {"greater", AnimatorConditionOp::Greater},  {"less", AnimatorConditionOp::Less},
        {"equals", AnimatorConditionOp::Equals},    {"notEqual", AnimatorConditionOp::NotEqual}};
    auto it = ops.find(op);
    if (it == ops.end()) fail(where, "unknown condition op \"" + op + "\"");
    return it->second;
}

std::vector<AnimatorParameterData> parseParameters(const json& data) {
    std::vector<AnimatorParameterData> out;
    if (!data.contains("parameters")) return out;
    const json& list = data["parameters"];
    if (!list.is_array()) fail("parameters", "must be an array");
    for (const json& p : list) {
        std::string name = JsonFields::string(p, "name");
        std::string where = "parameter \"" + name + "\"";
        if (name.empty()) fail("parameters", "every parameter needs a name");
        AnimatorParameterData d;
        d.name = name;
        d.hash = Animator::StringToHash(name);
        d.type = parseParamType(JsonFields::string(p, "type", "bool"), where);
        // The JSON kind of the default is not matched against the declared type: true on a float
        // parameter is stored as 1.0. Without a default the value stays 0.
        if (p.contains("default")) {
            const json& v = p["default"];
            if (v.is_boolean()) d.defaultValue = v.get<bool>() ? 1.0f : 0.0f;
            else if (v.is_number()) d.defaultValue = v.get<float>();
            else fail(where, "\"default\" must be a number or true/false");
        }
        out.push_back(d);
    }
    return out;
}

// Exact, case-sensitive name lookup. A missing name throws, so callers can store the result
// without testing for -1, unlike AnimatorLayerData::findState.
int stateIndex(const AnimatorLayerData& layer, const std::string& name, const std::string& where) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    fail(where, "no state \"" + name + "\" in layer \"" + layer.name + "\"");
}

KeyframeTrack parseTrack(const json& tracks, const char* key, bool vector, bool uniform, float z,
                         const std::string& where) {
    if (!tracks.contains(key)) return {};
    // KeyframeTrack::fromJson knows neither the state nor the track, so its message is rethrown
    // with both in front, as in: state "Open" track "alpha": key must be [t, v].
    try {
        return KeyframeTrack::fromJson(tracks[key], vector, uniform, z);
    } catch (const std::exception& e) {
        fail(where + " track \"" + key + "\"", e.what());
    }
}

AnimatorStateData parseState(const json& s, const std::string& layerName) {
    if (!s.is_object()) fail("layer \"" + layerName + "\"", "every state must be an object");
    AnimatorStateData d;
    d.name = JsonFields::string(s, "name");
    std::string where = "state \"" + d.name + "\"";
    if (d.name.empty()) fail("layer \"" + layerName + "\"", "every state needs a name");
    try {
        d.tag = JsonFields::string(s, "tag");
        d.length = JsonFields::number(s, "length", 1.0f);
        d.speed = JsonFields::number(s, "speed", 1.0f);
        d.loop = JsonFields::boolean(s, "loop", false);
        d.exitTime = JsonFields::number(s, "exitTime", 1.0f);
        d.nextDuration = JsonFields::number(s, "nextDuration", 0.0f);
    } catch (const std::exception& e) {
        fail(where, e.what());
    }
    // Zero is let through on purpose: such a state completes at once.
    if (d.length < 0.0f) fail(where, "\"length\" must not be negative");
    d.shortNameHash = Animator::StringToHash(d.name);
    d.fullPathHash = Animator::StringToHash(layerName + "." + d.name);
    // An untagged state gets 0 rather than the hash of an empty string, because
    // AnimatorStateInfo::isTag reads 0 as having no tag.
    d.tagHash = d.tag.empty() ? 0 : Animator::StringToHash(d.tag);
    if (s.contains("tracks")) {
        const json& t = s["tracks"];
        if (!t.is_object()) fail(where, "\"tracks\" must be an object");
        // Unknown keys are rejected so that a misspelt track fails on loading instead of silently
        // having no effect.
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it.key() != "alpha" && it.key() != "scale" && it.key() != "offset")
                fail(where, "unknown track \"" + it.key() + "\" (alpha, scale or offset)");
        // Alpha keys hold one value, scale and offset keys two or three. Scale also accepts a
        // single value for all axes. A z left out becomes 1 for scale and 0 for offset, the values
        // that change nothing when a pose multiplies scale and adds offset.
        d.tracks.alpha = parseTrack(t, "alpha", false, false, 0.0f, where);
        d.tracks.scale = parseTrack(t, "scale", true, true, 1.0f, where);
        d.tracks.offset = parseTrack(t, "offset", true, false, 0.0f, where);
    }
    if (s.contains("activeChildren")) {
        const json& a = s["activeChildren"];
        if (!a.is_object()) fail(where, "\"activeChildren\" must be an object of path: true/false");
        // nlohmann::json iterates object members sorted by key, so the entries are stored in path
        // order, not in the order written in the data.
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!it->is_boolean()) fail(where, "\"activeChildren\" values must be true or false");
            d.activeChildren.emplace_back(it.key(), it->get<bool>());
        }
    }
    return d;
}

// Runs once all states of the layer are parsed, so "next" may name a state listed later, or the
// state itself. It pairs states[i] with layer.states[i], which holds because parseLayer adds
// exactly one state per JSON element, in order. A state without "next" keeps nextState at -1.
void linkNextStates(AnimatorLayerData& layer, const json& states) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        std::string next = JsonFields::string(states[i], "next");
        if (!next.empty())
            layer.states[i].nextState = stateIndex(layer, next, "state \"" + layer.states[i].name + "\"");
    }
}

// Needs the layer's complete state list, since "to" and "from" are resolved to indices here.
// Leaving out "from" makes an any-state transition.
AnimatorTransitionData parseTransition(const json& t, const AnimatorLayerData& layer) {
    if (!t.is_object()) fail("layer \"" + layer.name + "\"", "every transition must be an object");
    AnimatorTransitionData d;
    std::string to = JsonFields::string(t, "to");
    std::string trigger = JsonFields::string(t, "trigger");
    std::string where = "transition" + (trigger.empty() ? std::string() : " on \"" + trigger + "\"") +
                        " to \"" + to + "\"";
    if (to.empty()) fail("transition", "needs \"to\"");
    d.toState = stateIndex(layer, to, where);
    d.name = JsonFields::string(t, "name");
    d.nameHash = d.name.empty() ? 0 : Animator::StringToHash(d.name);
    d.hasTrigger = !trigger.empty();
    d.triggerHash = d.hasTrigger ? Animator::StringToHash(trigger) : 0;
    try {
        d.duration = JsonFields::number(t, "duration", 0.0f);
        d.toSelf = JsonFields::boolean(t, "toSelf", true);
    } catch (const std::exception& e) {
        fail(where, e.what());
    }
    std::string fromName = "AnyState";
    if (t.contains("from")) {
        const json& f = t["from"];
        std::vector<std::string> names;
        if (f.is_string()) names.push_back(f.get<std::string>());
        else if (f.is_array())
            for (const json& n : f) {
                if (!n.is_string()) fail(where, "\"from\" must list state names");
                names.push_back(n.get<std::string>());
            }
        else fail(where, "\"from\" must be a state name or a list of them");
        // The wildcard counts only when it is the sole name, given as a string or as a one-element
        // list. In a longer list "*" is looked up like any other state name and throws if no state
        // is called that.
        bool any = names.size() == 1 && (names[0] == "*" || names[0] == "any");
        if (!any) {
            d.fromAny = false;
            for (const auto& n : names) d.fromStates.push_back(stateIndex(layer, n, where));
            if (names.size() == 1) fromName = layer.name + "." + names[0];
        }
    }
    // From "Open" to "Closed" in "Base Layer", the hashed text is "Base Layer.Open -> Base
    // Layer.Closed". With a wildcard or several source states it is "AnyState -> Base
    // Layer.Closed", so fromAny, not this hash, tells whether the transition leaves any state.
    d.fullPathHash = Animator::StringToHash(fromName + " -> " + layer.name + "." + to);
    if (t.contains("conditions")) {
        const json& cs = t["conditions"];
        if (!cs.is_array()) fail(where, "\"conditions\" must be an array");
        for (const json& c : cs) {
            std::string param = JsonFields::string(c, "param");
            if (param.empty()) fail(where, "every condition needs \"param\"");
            AnimatorConditionData cd;
            cd.paramHash = Animator::StringToHash(param);
            // A condition with only "param" tests that the parameter is true, as "op" defaults to
            // "true".
            cd.op = parseOp(JsonFields::string(c, "op", "true"), where);
            try {
                cd.threshold = JsonFields::number(c, "value", 0.0f);
            } catch (const std::exception& e) {
                fail(where, e.what());
            }
            d.conditions.push_back(cd);
        }
    }
    // With neither, nothing would hold the transition back and it would fire as soon as its source
    // state played.
    if (!d.hasTrigger && d.conditions.empty())
        fail(where, "needs a \"trigger\" or \"conditions\" (use a state's \"next\" for timed moves)");
    return d;
}

AnimatorLayerData parseLayer(const json& l, const std::string& fallbackName) {
    if (!l.is_object()) fail("layers", "every layer must be an object");
    AnimatorLayerData layer;
    layer.name = JsonFields::string(l, "name", fallbackName);
    // A missing "states" becomes a JSON null, which fails the array test below, so missing,
    // mistyped and empty lists share one message. The conditional yields a temporary, kept alive
    // by the const reference until the function ends.
    const json& states = l.contains("states") ? l["states"] : json();
    if (!states.is_array() || states.empty())
        fail("layer \"" + layer.name + "\"", "needs a non-empty \"states\" array");
    for (const json& s : states) {
        layer.states.push_back(parseState(s, layer.name));
        // Compares the state just added with the earlier ones; the bound i + 1 leaves out the new
        // state itself. Names must be unique because stateIndex and findState stop at the first
        // match.
        for (std::size_t i = 0; i + 1 < layer.states.size(); ++i)
            if (layer.states[i].name == layer.states.back().name)
                fail("layer \"" + layer.name + "\"", "state \"" + layer.states.back().name + "\" is listed twice");
    }
    linkNextStates(layer, states);
    std::string def = JsonFields::string(l, "default");
    // Without "default" the layer starts in the first state listed.
    layer.defaultState = def.empty() ? 0 : stateIndex(layer, def, "layer \"" + layer.name + "\" default");
    if (l.contains("transitions")) {
        const json& ts = l["transitions"];
        if (!ts.is_array()) fail("layer \"" + layer.name + "\"", "\"transitions\" must be an array");
        for (const json& t : ts) layer.transitions.push_back(parseTransition(t, layer));
    }
    return layer;
}

}  // namespace

// A short-name hash carries no layer name, so the same hash can match in several layers, while a
// full-path hash includes the layer's name.
int AnimatorLayerData::findState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash || states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

// The object is built as non-const so this static member can fill its private lists, then handed
// out as pointer to const for sharing. A throw part way releases it, so callers never receive a
// half-parsed controller.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const json& data) {
    if (!data.is_object()) fail("animator controller", "must be a JSON object");
    auto c = std::make_shared<AnimatorController>();
    c->parameters_ = parseParameters(data);
    if (data.contains("layers")) {
        const json& ls = data["layers"];
        if (!ls.is_array() || ls.empty()) fail("animator controller", "\"layers\" must be a non-empty array");
        // The fallback name goes into the full-path hashes: state "Open" in an unnamed third layer
        // hashes as "Layer 2.Open", so reordering unnamed layers changes their hashes.
        for (std::size_t i = 0; i < ls.size(); ++i)
            c->layers_.push_back(parseLayer(ls[i], i == 0 ? "Base Layer" : "Layer " + std::to_string(i)));
    } else {
        // A single-layer controller may list its states at the top.
        c->layers_.push_back(parseLayer(data, "Base Layer"));
    }
    return c;
}

}  // namespace engine
