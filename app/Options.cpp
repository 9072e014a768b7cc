/*
 * Turns command-line words into an Options object and supplies the help and version texts.
 * ParseOptions walks the arguments from left to right; an option that takes a value consumes the
 * following word through a small helper, and numbers go through one strict parser. The first bad
 * argument ends parsing with a message. Checks that need the game's data, such as whether a scene
 * or patient exists, are left to the start of the game.
 */
#include "app/Options.h"

#include <charconv>

namespace owie {
namespace {

// The whole text has to be a number: "12x" stops at the x and is refused, as are an empty text, a
// leading space or plus sign, and a value too large for T. The type of out sets the range. Since
// "12x" still stores 12 before it is refused, out counts only when the result is true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// Kept by hand beside ParseOptions: an option added or changed there needs its line here too. The
// headless default of 600 frames repeats Host::kHeadlessDefaultFrames, and the window advice and
// exit codes are likewise plain text that follows no constant.
std::string UsageText() {
    return "Usage: owie-clinic [options]\n"
           "  --headless            run without a window or sound device (fixed 1/60 s frames)\n"
           "                        (the window needs a display: DISPLAY, or xvfb-run)\n"
           "  --frames N            stop after N frames (headless default: 600)\n"
           "  --seed N              seed the random draws, for reproducible runs\n"
           "  --prefs FILE          keep the preferences in FILE instead of the user's data "
           "folder\n"
           "  --scene NAME          start in this scene instead of the first one\n"
           "  --patient N           the chosen patient when starting in \"Level\"\n"
           "  --input FILE          play timed pointer, key, pause and resume events from FILE\n"
           "  --dump FILE           write the scene state as JSON to FILE at exit\n"
           "  --screenshot FILE@S   save what the window shows at game second S (repeatable);\n"
           "                        the game quits after the last one\n"
           "  --autoplay            let the bot play\n"
           "  --check [DIR]         check every scene file (default: the game's scenes) and exit\n"
           "  --check-stamp FILE    with --check of the game's scenes: note in FILE the content\n"
           "                        that passed (the build does, so starts skip the check)\n"
           "  --now YYYY-MM-DDTHH:MM:SS  the local time at start\n"
           "  --culture NAME        date and time culture (invariant, en-US, en-GB, de-DE, fr-FR)\n"
           "  --content DIR         the game's content folder\n"
           "  --fullscreen          start full screen (F11 or Alt+Enter switches while playing)\n"
           "  --window WxH          open the window at W x H pixels (it must fit the screen);\n"
           "                        with --headless, the screen the game lays out for\n"
           "  --stats FILE          write timing figures as JSON to FILE at exit (benchmarks)\n"
           "  --quiet               print only warnings and errors\n"
           "  --version             show the version\n"
           "  --help                show this text\n"
           "\n"
           "Input files use the game's 720 x 1280 layout space (origin bottom left) in every\n"
           "mode and window size: the area every screen shows whole and centred; points\n"
           "outside it reach the screen beyond it.\n"
           "\n"
           "Exit status: 0 success; 1 a failure at exit (preferences, --dump, --stats) or\n"
           "problems found by --check; 2 a wrong option or the game could not start; 3 the\n"
           "bot of --autoplay left a tool unfinished.\n";
}

// The line break is part of the text, so it can be printed as it stands.
std::string VersionText() {
    return std::string("owie-clinic ") + OWIE_VERSION + "\n";
}

// Fields whose option is absent keep the value they came in with. A repeated option replaces its
// earlier value, except --screenshot, which adds to a list. After a failure the options before the
// bad one have already been stored, so the object should not be used then.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i past it, so the loop does not read it as an option. A
        // word starting with "--" is refused: "--prefs --quiet" reports a missing path instead of
        // writing to a file named --quiet. A single dash passes, so "-5" reaches the number
        // checks.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--stats") {
            if (!value(o.statsFile)) return fail("--stats needs a file path");
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--window") {
            // Starting from npos lets a missing value and a value without an x end in the same
            // message. For "1280x720" x is 4, giving "1280" and "720"; "1280x720x2" fails because
            // "720x2" is not a whole number.
            size_t x = std::string::npos;
            if (value(v)) x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
                !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth <= 0 ||
                o.windowHeight <= 0)
                return fail("--window needs a size in pixels like 1280x720");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            // Zero is accepted. Negative counts are refused because Host reads a negative value as
            // no limit given.
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
                return fail("--frames needs a whole number of frames");
        } else if (a == "--seed") {
            // The full unsigned 64-bit range is allowed; a minus sign is refused by the parser, as
            // the type is unsigned.
            uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--patient") {
            int p = 0;
            // Only the lower bound can be tested here; the upper one depends on the loaded level
            // and is tested in LoadFirstScene.
            if (!value(v) || !ParseNumber(v, p) || p < 0)
                return fail("--patient needs a patient index (0 or more)");
            o.patient = p;
        } else if (a == "--prefs") {
            if (!value(o.prefsPath)) return fail("--prefs needs a file path");
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name");
        } else if (a == "--input") {
            if (!value(o.inputFile)) return fail("--input needs a file path");
        } else if (a == "--dump") {
            if (!value(o.dumpFile)) return fail("--dump needs a file path");
        } else if (a == "--screenshot") {
            // Only the @ is looked for here. The text is kept whole, so the file name and the
            // seconds still have to be split by whoever uses it.
            if (!value(v) || v.find('@') == std::string::npos)
                return fail("--screenshot needs FILE@SECONDS");
            o.screenshots.push_back(v);
        } else if (a == "--check") {
            // The folder is optional, so three states are kept apart: unset means no check, an
            // empty text means the game's own scenes, and other text is the folder. In "--check
            // --quiet" the second word is an option and stays in place for the next round.
            o.checkDirectory = "";
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.checkDirectory = args[++i];
        } else if (a == "--check-stamp") {
            if (!value(o.checkStamp)) return fail("--check-stamp needs a file path");
        } else if (a == "--now") {
            // PrepareGame takes an empty text to mean that --now was not given, so an empty value
            // is refused here rather than silently ignored. The form of the time is tested there,
            // too.
            if (!value(o.now) || o.now.empty())
                return fail("--now needs a time like 2026-12-24T08:30:00");
        } else if (a == "--culture") {
            // The name is looked up later, in PrepareGame; an empty value has the same effect as
            // leaving the option out.
            if (!value(o.culture)) return fail("--culture needs a culture name such as en-US");
        } else if (a == "--content") {
            if (!value(o.contentDir)) return fail("--content needs a folder");
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Tested after the loop so that the two options may come in either order. "--check-stamp F
    // --check" passes, while "--check DIR --check-stamp F" fails, as does a stamp without --check.
    if (!o.checkStamp.empty() && (!o.checkDirectory || !o.checkDirectory->empty()))
        return fail("--check-stamp goes with --check of the game's own scenes (no folder)");
    return true;
}

}  // namespace owie
