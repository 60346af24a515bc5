#include "term/headless_display.h"

#include "term/snapshot.h"

#include <cstdlib>

namespace {

// A program that only ever polls the keyboard once the script is used up would never
// end; after this many fruitless looks it is ended like one that waits for a key. Looks
// held back by a hold never count: the keys after it are still to come, however long the
// work that looks (a long search, for instance) goes on.
constexpr unsigned long max_idle_peeks = 1000000;

}  // namespace

term_headless_display::term_headless_display(std::vector<term_script_step> steps, std::FILE* out,
                                             bool close_out, std::string program_name)
    : steps_(std::move(steps)), out_(out), name_(std::move(program_name)), close_out_(close_out) {}

void term_headless_display::snapshot(bool with_attributes) {
    std::string s = term_snapshot(pc_view(), with_attributes);
    std::fwrite(s.data(), 1, s.size(), out_);
    std::fflush(out_);
}

bool term_headless_display::advance_to_key(bool stop_at_hold) {
    while (next_ < steps_.size() && steps_[next_].kind != term_script_step::key) {
        const term_script_step::kind_t kind = steps_[next_].kind;
        if (kind == term_script_step::hold) {
            if (stop_at_hold) return false;
        } else {
            snapshot(kind == term_script_step::snap_attr);
        }
        ++next_;
    }
    return next_ < steps_.size();
}

bool term_headless_display::keys_left() const {
    for (size_t i = next_; i < steps_.size(); ++i)
        if (steps_[i].kind == term_script_step::key) return true;
    return false;
}

void term_headless_display::exhausted() {
    std::fprintf(stderr, "%s: key script exhausted\n", name_.c_str());
    std::exit(3);
}

uint16_t term_headless_display::wait_key() {
    if (!advance_to_key(false)) exhausted();
    idle_peeks_ = 0;
    return steps_[next_++].bios_word;
}

bool term_headless_display::peek_key(uint16_t* key) {
    // A held key is not waiting yet: the look finds nothing until a wait passes the hold.
    if (!advance_to_key(true)) {
        if (!keys_left() && ++idle_peeks_ >= max_idle_peeks) exhausted();
        return false;
    }
    *key = steps_[next_].bios_word;
    return true;
}

// Time does not pass on a headless screen: a pause only keeps its place in the order of
// events, so scripted runs stay fast.
void term_headless_display::sleep_ms(int) {}

void term_headless_display::finish() {
    if (finished_) return;
    finished_ = true;
    snapshot(false);
    if (close_out_)
        std::fclose(out_);
    else
        std::fflush(out_);
}
