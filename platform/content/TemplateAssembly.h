#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace cw {

class Content;

// Building templates from data (the level builder): join loaded templates and hand-made
// nodes into one template, then set fields on them. Indices are node indices of the template
// being built; bad input throws ContentError naming the template and the place.

// Appends a node whose parent is an earlier node, or -1 for a new root; returns its index.
int appendNode(Template& into, TemplateNode node);

// Appends a copy of every node of `from`, its roots under `parent` (-1: as new roots), and
// returns the index of the copy of its first node. References inside `from` resolve to the
// copies. The second form puts that first node at a local position and rotation.
int appendTemplate(Template& into, const Template& from, int parent);
int appendTemplate(Template& into, const Template& from, int parent, Vec3 position, float rotation);

// The node at a path of names below `from` ("" or "." is `from` itself); with from = -1 the
// path starts with a root's name. Among children of one name the first counts. -1 if none.
int findNode(const Template& t, std::string_view path, int from = -1);

// Sets a field of the first component of that type on a node, from a content value as a file
// would write it. References are paths that start with a root's name (as in a scene file);
// template values load through `content`, which may be null when no field needs one.
void setField(Template& into, int node, const std::string& component, const std::string& field,
              const nlohmann::json& value, Content* content = nullptr);
// The same for a node with several components of one type (a tutorial's trigger areas): sets
// the field on the `index`-th of them, counting from 0.
void setField(Template& into, int node, const std::string& component, std::size_t index,
              const std::string& field, const nlohmann::json& value, Content* content = nullptr);

}  // namespace cw
