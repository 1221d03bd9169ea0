#include "Resume.h"

#include <algorithm>

namespace practice {

std::string resumeKey(const Scope& scope, TypeFilter type, const std::string& keyword)
{
    std::string key;
    switch (scope.kind) {
    case ScopeKind::All:
        key = "all";
        break;
    case ScopeKind::Topic:
        key = "topic:" + std::to_string(scope.topic);
        break;
    case ScopeKind::UserAdded:
        key = "own";
        break;
    case ScopeKind::Favourites:
        key = "favourites";
        break;
    case ScopeKind::SearchResults:
        if (keyword.empty())
            return {};
        key = "search:" + keyword;
        break;
    case ScopeKind::BookDue:
    case ScopeKind::BookAll:
        return {};
    }
    switch (type) {
    case TypeFilter::All:
        break;
    case TypeFilter::SingleChoice:
        key += "|single";
        break;
    case TypeFilter::TrueFalse:
        key += "|truefalse";
        break;
    }
    return key;
}

int resumeStart(const std::vector<const Question*>& pool, const std::optional<ResumePoint>& point)
{
    if (!point)
        return 0;
    const auto found = std::find_if(pool.begin(), pool.end(), [&](const Question* q) { return q->id == point->question; });
    const auto last = found != pool.end() ? static_cast<int>(found - pool.begin()) : point->position;
    return std::clamp(last + 1, 0, static_cast<int>(pool.size()));
}

} // namespace practice
