/*
 * Keeps a list of strings per id in one function-local map; adding creates lists, while counting
 * and reading look them up without creating any.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tui/filedialog.hpp"

namespace {
constexpr size_t maxEntries = 20;  // per history id

std::map<uint8_t, std::vector<std::string>>& lists()
{
    static std::map<uint8_t, std::vector<std::string>> all;
    return all;
}
}  // namespace

void historyAdd(uint8_t id, const char* str)
{
    if (!str || !*str)
        return;
    auto& list = lists()[id];
    list.erase(std::remove(list.begin(), list.end(), str), list.end());
    list.insert(list.begin(), str);
    // Drops the oldest, at the back.
    if (list.size() > maxEntries)
        list.resize(maxEntries);
}

int historyCount(uint8_t id)
{
    auto it = lists().find(id);
    return it == lists().end() ? 0 : static_cast<int>(it->second.size());
}

const char* historyStr(uint8_t id, int index)
{
    auto it = lists().find(id);
    if (it == lists().end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return nullptr;
    // The pointer stays valid only until historyAdd changes this id's list or historyClear runs.
    return it->second[static_cast<size_t>(index)].c_str();
}

void historyClear() { lists().clear(); }
