// The headless display: keys from a parsed key script, screens as text snapshots.
#pragma once

#include "pc/pc.h"
#include "term/key_script.h"

#include <cstdio>
#include <string>
#include <vector>

class term_headless_display : public pc_display {
public:
    // out receives the snapshots; close_out: fclose it when the program ends. The
    // program's name begins the message of a script used up.
    term_headless_display(std::vector<term_script_step> steps, std::FILE* out, bool close_out,
                          std::string program_name = "program");
    uint16_t wait_key() override;
    bool peek_key(uint16_t* key) override;
    void sleep_ms(int ms) override;
    void finish() override;

private:
    // Writes the snapshots that stand before the next key; false when the script is used up,
    // or, with stop_at_hold, when a hold stands before the next key (the hold stays).
    bool advance_to_key(bool stop_at_hold);
    bool keys_left() const;  // a key step stands at or after the next step
    [[noreturn]] void exhausted();
    void snapshot(bool with_attributes);

    std::vector<term_script_step> steps_;
    size_t next_ = 0;
    std::FILE* out_;
    std::string name_;
    bool close_out_;
    bool finished_ = false;
    unsigned long idle_peeks_ = 0;
};
