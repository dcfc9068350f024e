/*
 * Reads the marks that say which objects show a lock's answer, from JSON text into a map of lock
 * key to mark list. readClueMarks settles what an absent file means and loads the text, then
 * parseClueMarks checks it strictly and stops at the first fault. Neither returns part of a map:
 * the result is complete, or nullopt with the reason in `error`.
 */
#include "tools/solve_check/clue_marks.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"

namespace solve {

std::optional<ClueMarks> parseClueMarks(const std::string& text, std::string& error) {
    nlohmann::json doc;
    // The parser keeps the last of two equal keys; a lock given twice would lose its
    // earlier marks without a word.
    std::set<std::string> keys;
    std::string twice;
    // Top-level keys arrive at depth 1, so the fields inside a mark, which repeat from mark to
    // mark, are not counted. Returning true keeps every value, and only the first repeated key is
    // remembered.
    auto noteKey = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1 && parsed.is_string() &&
            !keys.insert(parsed.get<std::string>()).second && twice.empty())
            twice = parsed.get<std::string>();
        return true;
    };
    try {
        doc = nlohmann::json::parse(text, noteKey, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!twice.empty()) {
        error = "\"" + twice + "\" is given twice: put all its marks in one list";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the marks are not an object of lock keys";
        return std::nullopt;
    }
    ClueMarks marks;
    for (auto& [key, list] : doc.items()) {
        if (!list.is_array()) {
            error = "\"" + key + "\": not a list of marks";
            return std::nullopt;
        }
        // Creates the entry before any mark is read, so a lock with an empty list is still in the
        // map.
        auto& out = marks[key];
        for (auto& entry : list) {
            if (!entry.is_object() || !entry.contains("object") || !entry["object"].is_string()) {
                error = "\"" + key + "\": a mark without an \"object\" path";
                return std::nullopt;
            }
            ClueMark m;
            m.object = entry["object"].get<std::string>();
            if (entry.contains("once")) {
                if (!entry["once"].is_string()) {
                    error = "\"" + key + "\": \"once\" is not a key";
                    return std::nullopt;
                }
                m.once = entry["once"].get<std::string>();
            }
            // A misspelled "once" would otherwise be dropped and its mark taken as showing the
            // answer from the start.
            for (auto& [field, value] : entry.items())
                if (field != "object" && field != "once") {
                    error = "\"" + key + "\": unknown field \"" + field + "\"";
                    return std::nullopt;
                }
            out.push_back(std::move(m));
        }
    }
    return marks;
}

std::optional<ClueMarks> readClueMarks(const std::filesystem::path& file, std::string& error, Absent absent) {
    // Only a path that names nothing at all is an absent file: a link that leads
    // nowhere or round in a loop is a file the author meant and cannot be read.
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link has a type other than not_found
    // and goes on to the read, which reports it.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        if (absent == Absent::NoMarks) return ClueMarks{};
        error = file.string() + ": no such clue file";
        return std::nullopt;
    }
    std::string why;
    auto text = engine::files::readText(file, 1 << 20, why);
    if (!text) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    auto marks = parseClueMarks(*text, why);
    // parseClueMarks knows no file name, so its reason goes to `why` and the path is put in front
    // here.
    if (!marks) error = file.string() + ": " + why;
    return marks;
}

}  // namespace solve
