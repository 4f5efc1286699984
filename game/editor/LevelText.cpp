/*
 * Turns a JSON tree into text by recursion: Write lays out the top level line by line and passes
 * values to AppendInline, which walks down objects and arrays and leaves keys and plain values to
 * Scalar.
 */
#include "game/editor/LevelText.h"

namespace game::editor {

using Tree = nlohmann::ordered_json;

namespace {

std::string Scalar(const Tree& v) {
    // Bytes that are not valid UTF-8 become the replacement character; the library's default
    // handler would throw here.
    return v.dump(-1, ' ', false, Tree::error_handler_t::replace);
}

void AppendInline(std::string& out, const Tree& v) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            // Wrapping the key as a JSON string gets it quoted and escaped, so a key holding a
            // quote mark stays valid.
            out += Scalar(Tree(it.key()));
            out += ": ";
            AppendInline(out, it.value());
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            AppendInline(out, v[i]);
        }
        out += ']';
    } else {
        out += Scalar(v);
    }
}

}  // namespace

std::string LevelText::Inline(const Tree& value) {
    std::string out;
    AppendInline(out, value);
    return out;
}

std::string LevelText::Write(const Tree& level) {
    // A null tree, for example, gives "null" and a newline.
    if (!level.is_object()) return Inline(level) + "\n";
    std::string out = "{\n";
    size_t i = 0;
    for (auto it = level.begin(); it != level.end(); ++it, ++i) {
        const bool last = i + 1 == level.size();
        out += "  " + Scalar(Tree(it.key())) + ": ";
        const Tree& v = it.value();
        // An empty list takes the inline branch and stays "[]".
        if (v.is_array() && !v.empty() && (it.key() == "geometry" || it.key() == "objects")) {
            out += "[\n";
            for (size_t k = 0; k < v.size(); ++k) {
                out += "    ";
                AppendInline(out, v[k]);
                out += k + 1 < v.size() ? ",\n" : "\n";
            }
            out += "  ]";
        } else {
            AppendInline(out, v);
        }
        out += last ? "\n" : ",\n";
    }
    return out + "}\n";
}

}  // namespace game::editor
