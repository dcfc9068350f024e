// A sound as the game sees it: a name and where its data lies. The front end decodes
// the file when it first plays the clip; headless runs never touch the samples.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::string path, float lengthSeconds = 0.0f)
        : name_(std::move(name)), path_(std::move(path)), length_(lengthSeconds) {}
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Length in seconds when known (0 when not).
    float length() const { return length_; }

private:
    std::string name_;
    std::string path_;
    float length_ = 0.0f;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
