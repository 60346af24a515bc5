// swap_system: runs a command line through "the command interpreter" and waits for it.
//
// When COMSPEC names a host program (a host path to an executable file) that program is
// the interpreter and gets argv {COMSPEC, "/c", command}. Otherwise our own small
// interpreter runs the line: it drops a leading "/c" and any "<interpreter> /c" in front
// (the graphic tools' lines start with COMSPEC themselves), splits the rest into words the
// DOS way (blanks separate, double quotes group), finds the program by the DOS path rules
// and starts it with fork and execv. No shell ever reads the words again, so blanks, quotes
// and shell characters in an argument reach the program unchanged.
//
// A .BAT file is a shell script here, run by /bin/sh with the words as its positional
// parameters. The child runs in the host directory of the current DOS directory. The
// terminal is handed over for the duration (pc display suspend/resume).
#include "dos/dos_state.h"

#include "pc/pc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

std::vector<std::string> dos_split_words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '"')
                quoted = !quoted;
            else
                w += line[i];
            ++i;
        }
        words.push_back(w);
    }
    return words;
}

namespace {

bool is_regular(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_host_executable(const std::string& p) {
    return is_regular(p) && access(p.c_str(), X_OK) == 0;
}

std::string base_name(const std::string& w) {
    size_t cut = w.find_last_of("\\/:");
    return dos_upper(cut == std::string::npos ? w : w.substr(cut + 1));
}

// True for a word that names the command interpreter itself, so that "COMMAND /c x" or
// "<COMSPEC> /c x" inside the line runs x.
bool names_interpreter(const std::string& w) {
    std::string b = base_name(w);
    if (b == "COMMAND" || b == "COMMAND.COM") return true;
    const char* spec = getenv("COMSPEC");
    return spec && *spec && b == base_name(spec);
}

std::string extension_of(const std::string& host) {
    size_t slash = host.rfind('/');
    size_t dot = host.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return dos_upper(host.substr(dot + 1));
}

// The program named by word: with an extension, that file; without, the name with .COM,
// .EXE and .BAT, then the bare name when it is a host executable. A word with a drive or
// a directory is looked up there; a plain name in the current directory, then in the
// directories of the host PATH (where the site installs its tools).
std::string find_program(const std::string& word) {
    bool has_dir = word.find_first_of("\\/:") != std::string::npos;
    std::string ext = extension_of(base_name(word));
    std::vector<std::string> candidates;
    if (!ext.empty())
        candidates.push_back(word);
    else
        candidates = {word + ".COM", word + ".EXE", word + ".BAT", word};

    for (const std::string& c : candidates) {
        std::string host = dos_resolve_text(c.c_str(), false, nullptr);
        if (!host.empty()) {
            if (is_regular(host)) return host;
        } else if (errno == EACCES || errno == EIO) {
            return "";
        }
    }
    if (has_dir) return "";
    const char* path = getenv("PATH");
    std::string list = path ? path : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        std::string dir =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? list.size() + 1 : end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        for (const std::string& c : candidates) {
            std::string m = dos_match_entry(dir, c);
            if (!m.empty() && is_regular(dir + "/" + m)) return dir + "/" + m;
        }
    }
    return "";
}

// Starts argv in dir and waits. -1 when it could not be started (the reason is sent back
// through a close-on-exec pipe from the child).
int run(const std::vector<std::string>& argv, const std::string& dir) {
    std::vector<char*> av;
    for (const std::string& a : argv) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        dos_set_host_error("swap_system");
        return -1;
    }
    // Like system(): the interrupt keys belong to the command while it runs.
    struct sigaction ign {
    }, old_int{}, old_quit{};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGINT, &ign, &old_int);
    sigaction(SIGQUIT, &ign, &old_quit);

    fflush(nullptr);
    pc_display* display = pc_get_display();
    if (display) display->suspend();

    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        int err = 0;
        if (chdir(dir.c_str()) != 0)
            err = errno;
        else {
            execv(av[0], av.data());
            err = errno;
        }
        ssize_t ignored = write(fds[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(fds[1]);
    int result = -1;
    if (pid < 0) {
        dos_set_host_error("swap_system: cannot start a process");
    } else {
        int child_err = 0;
        ssize_t n;
        do n = read(fds[0], &child_err, sizeof child_err);
        while (n < 0 && errno == EINTR);
        int status = 0;
        pid_t w;
        do w = waitpid(pid, &status, 0);
        while (w < 0 && errno == EINTR);
        if (n == ssize_t(sizeof child_err)) {
            dos_set_error("swap_system: cannot run " + argv[0] + ": " + strerror(child_err));
        } else if (w == pid && WIFEXITED(status)) {
            result = WEXITSTATUS(status);
        } else if (w == pid && WIFSIGNALED(status)) {
            result = 128 + WTERMSIG(status);
        }
    }
    close(fds[0]);
    if (display) display->resume();
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return result;
}

}  // namespace

int swap_system(const char* swap_dir, const char* command) {
    dos_call call;
    if (!command) {
        dos_set_error("swap_system: no command");
        return -1;
    }
    std::string swap_host =
        dos_resolve_text(swap_dir && *swap_dir ? swap_dir : ".", false, nullptr);
    if (swap_host.empty() || !dos_host_is_dir(swap_host)) {
        dos_set_error(std::string("swap_system: swap directory \"") + (swap_dir ? swap_dir : "") +
                      "\" does not exist");
        return -1;
    }
    std::string cwd_host = dos_resolve_text(".", false, nullptr);
    if (cwd_host.empty()) return -1;

    const char* spec = getenv("COMSPEC");
    if (spec && strchr(spec, '/') && is_host_executable(spec))
        return run({spec, "/c", command}, cwd_host);

    std::vector<std::string> words = dos_split_words(command);
    // Peel off the interpreter levels in front: "/c x", "COMMAND /c x", "<COMSPEC> /c x".
    for (;;) {
        if (!words.empty() && (words[0] == "/c" || words[0] == "/C")) {
            words.erase(words.begin());
        } else if (words.size() >= 2 && names_interpreter(words[0]) &&
                   (words[1] == "/c" || words[1] == "/C") && find_program(words[0]).empty()) {
            words.erase(words.begin(), words.begin() + 2);
        } else {
            break;
        }
    }
    if (words.empty()) {
        dos_set_error("swap_system: empty command");
        return -1;
    }
    std::string program = find_program(words[0]);
    if (program.empty()) {
        if (errno != EACCES && errno != EIO)
            dos_set_error("swap_system: bad command or file name: " + words[0]);
        return -1;
    }
    std::vector<std::string> argv;
    if (extension_of(program) == "BAT") {
        argv = {"/bin/sh", program};
    } else {
        if (access(program.c_str(), X_OK) != 0) {
            dos_set_error("swap_system: " + words[0] + " is not an executable program here");
            return -1;
        }
        argv = {program};
    }
    argv.insert(argv.end(), words.begin() + 1, words.end());
    return run(argv, cwd_host);
}
