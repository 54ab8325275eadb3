// make_manpage: writes the manual page of ranvel-cli from a roff template and
// the help that the program itself prints, so that the page describes every
// command and option in the program's own words and cannot fall behind them.
//
//   make_manpage CLI TEMPLATE OUTPUT [KEY=VALUE...]
//
// CLI is the built ranvel-cli. It is run with --help, and with COMMAND --help
// for every command listed under "Commands:" there. In TEMPLATE, @SYNOPSIS@
// (every command's usage), @OVERVIEW@ (the general help after its usage
// line), @COMMANDS@ (a subsection per command) and @KEY@ of every KEY=VALUE
// given are replaced; each must occur exactly once.
//
// The help is plain text laid out for a terminal, and is read as such:
//   - its first paragraph is "usage: ranvel-cli ...", continued on further
//     indented lines;
//   - prose is filled into paragraphs; a blank line, or a line that opens
//     with a label ("Levels:", "Exit status:"), starts a new one;
//   - a line indented by two spaces is a list entry: the term, two or more
//     spaces, the description, which continues on lines indented further;
//   - other indented lines (an example, a table) are kept line for line.
//
// Exit status 0, or 1 with a message on standard error.
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "make_manpage: " << message << '\n';
  std::exit(1);
}

std::string ShellQuoted(const std::string& s) {
  std::string quoted = "'";
  for (const char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What `CLI ARGUMENTS` prints on standard output; it must end with status 0.
std::string HelpOf(const std::string& cli, const std::string& arguments) {
  const std::string command = ShellQuoted(cli) + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) Fail("cannot run " + command);
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(command + " did not end with status 0");
  return out;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

size_t IndentOf(const std::string& line) { return line.find_first_not_of(' '); }

// Text as roff: backslashes kept, every "-" a minus sign (so that an option
// copied from the page works), and a leading "." or "'" not taken for a
// request.
std::string Roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A piece of command-line syntax ("show GAME [--svg FILE]", "--level N|all"):
// words with an upper-case letter are to be replaced (GAME, FILE.tbl, N) and
// set in italics; options and literal words in bold; brackets, bars, quotes
// and spaces as they are, except that a line never breaks inside brackets or
// quotes ("[--seed S]" stays whole).
std::string Syntax(const std::string& text) {
  std::string out;
  std::string word;
  int brackets = 0;
  bool quoted = false;
  const auto flush = [&] {
    if (word.empty()) return;
    bool placeholder = false;
    for (const char c : word)
      placeholder = placeholder || std::isupper(static_cast<unsigned char>(c));
    out += (placeholder ? "\\fI" : "\\fB") + Roff(word) + "\\fR";
    word.clear();
  };
  for (const char c : text) {
    if (c == ' ' || c == '[' || c == ']' || c == '|' || c == '"') {
      flush();
      if (c == '[') ++brackets;
      if (c == ']') --brackets;
      if (c == '"') quoted = !quoted;
      out += c == ' ' && (brackets > 0 || quoted) ? std::string("\\ ") : std::string(1, c);
    } else {
      word += c;
    }
  }
  flush();
  return out;
}

// "Levels: ...", "Exit status: ...": a line that opens with a label of one or
// two words begins its own paragraph.
bool OpensWithLabel(const std::string& line) {
  auto lower = [&](std::size_t i) { return i < line.size() && line[i] >= 'a' && line[i] <= 'z'; };
  if (line.empty() || line[0] < 'A' || line[0] > 'Z') return false;
  std::size_t i = 1;
  while (lower(i)) ++i;
  if (i < line.size() && line[i] == ' ' && lower(i + 1)) {
    ++i;
    while (lower(i)) ++i;
  }
  return i < line.size() && line[i] == ':' && (i + 1 == line.size() || line[i + 1] == ' ');
}

// Paragraphs, lists and displays of help text (as read above) as roff.
std::string Body(const std::vector<std::string>& lines) {
  enum class State { Start, Prose, Entry, Display } state = State::Start;
  bool blank = false;        // a blank line since the last text
  size_t displayIndent = 0;  // of the first line of a display
  std::string out;
  const auto endDisplay = [&] {
    if (state == State::Display) out += ".fi\n.RE\n";
  };
  for (const std::string& line : lines) {
    const size_t indent = IndentOf(line);
    if (indent == std::string::npos) {
      blank = state != State::Start;
      continue;
    }
    const std::string text = line.substr(indent);
    if (indent == 2) {
      endDisplay();
      const size_t gap = text.find("  ");
      out += ".TP\n" + Syntax(text.substr(0, gap)) + "\n";
      if (gap != std::string::npos)
        out += Roff(text.substr(text.find_first_not_of(' ', gap))) + "\n";
      state = State::Entry;
    } else if (indent > 2 && state == State::Entry && !blank) {
      out += Roff(text) + "\n";
    } else if (indent == 0) {
      endDisplay();
      if (state != State::Start && (state != State::Prose || blank || OpensWithLabel(text)))
        out += ".PP\n";
      out += Roff(text) + "\n";
      state = State::Prose;
    } else {
      if (state != State::Display) {
        out += ".PP\n.RS\n.nf\n";
        displayIndent = indent;
      }
      out += Roff(line.substr(std::min(indent, displayIndent))) + "\n";
      state = State::Display;
    }
    blank = false;
  }
  endDisplay();
  return out;
}

// A help text split into its usage (the arguments after "usage: ranvel-cli",
// its lines joined) and the lines after the usage paragraph.
struct Help {
  std::string usage;
  std::vector<std::string> rest;
};

Help Split(const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  const std::string prefix = "usage: ranvel-cli ";
  if (lines.empty() || lines[0].rfind(prefix, 0) != 0)
    Fail("help does not begin with \"" + prefix + "\": " + text);
  Help help;
  help.usage = lines[0].substr(prefix.size());
  size_t i = 1;
  for (; i < lines.size() && IndentOf(lines[i]) != std::string::npos; ++i)
    help.usage += " " + lines[i].substr(IndentOf(lines[i]));
  help.rest.assign(lines.begin() + static_cast<long>(i), lines.end());
  return help;
}

// The commands listed under "Commands:" in the general help, in its order.
std::vector<std::string> CommandsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  bool inList = false;
  for (const std::string& line : lines) {
    if (line == "Commands:") {
      inList = true;
      continue;
    }
    if (!inList) continue;
    // An entry: two spaces, the command's name in small letters, then a
    // space or the end of the line.
    std::size_t end = 2;
    while (end < line.size() && line[end] >= 'a' && line[end] <= 'z') ++end;
    if (line.compare(0, 2, "  ") != 0 || end == 2 || (end < line.size() && line[end] != ' ')) break;
    names.push_back(line.substr(2, end - 2));
  }
  if (names.empty()) Fail("the general help lists no commands under \"Commands:\"");
  return names;
}

std::string Synopsis(const std::string& usage) {
  return ".SY ranvel\\-cli\n" + Syntax(usage) + "\n.YS\n";
}

// Replaces @KEY@ in the page with value, less its last line end (the
// template's own follows the placeholder: a blank line would be a gap).
void Fill(std::string& page, const std::string& key, std::string value) {
  const std::string placeholder = "@" + key + "@";
  const size_t at = page.find(placeholder);
  if (at == std::string::npos || page.find(placeholder, at + 1) != std::string::npos)
    Fail("the template must hold " + placeholder + " exactly once");
  if (!value.empty() && value.back() == '\n') value.pop_back();
  page.replace(at, placeholder.size(), value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: make_manpage CLI TEMPLATE OUTPUT [KEY=VALUE...]");
  const std::string cli = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + argv[2]);
  std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const Help general = Split(HelpOf(cli, "--help"));
  std::string synopsis;
  std::string commands;
  for (const std::string& name : CommandsOf(general.rest)) {
    const Help help = Split(HelpOf(cli, name + " --help"));
    if (help.usage.rfind(name, 0) != 0) Fail("the usage of " + name + " names another command");
    synopsis += Synopsis(help.usage);
    commands += ".SS " + name + "\n" + Synopsis(help.usage) + ".PP\n" + Body(help.rest);
  }
  for (int i = 4; i < argc; ++i) {
    const std::string setting = argv[i];
    const size_t eq = setting.find('=');
    if (eq == std::string::npos) Fail("not KEY=VALUE: " + setting);
    Fill(page, setting.substr(0, eq), Roff(setting.substr(eq + 1)));
  }
  Fill(page, "SYNOPSIS", synopsis);
  Fill(page, "OVERVIEW", Body(general.rest));
  Fill(page, "COMMANDS", commands);

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
