#pragma once
// Where sequential practice of a scope picks up again.
#include "Drawing.h"
#include "Progress.h"

#include <optional>
#include <string>
#include <vector>

namespace practice {

// The key a scope's resume point is kept under, per scope and type; empty
// for the book's scopes, whose content moves from day to day, and for a
// search without a keyword. `keyword`: the search's, UTF-8.
std::string resumeKey(const Scope& scope, TypeFilter type, const std::string& keyword);

// Index in `pool` of the question after the resume point, found by the
// question's id, or by its old place when that question has gone; 0
// without a point. Equal to the pool's size when the scope was finished.
int resumeStart(const std::vector<const Question*>& pool, const std::optional<ResumePoint>& point);

} // namespace practice
