/*
 * Writes five groups of named constants as one JSON object. Each table pairs names with their
 * constants, Object turns a table into an inner object, and EnumsJson joins these under their
 * group names. The tables are fixed at compile time, so the result is the same on every call.
 */
#include "present/enumnames.h"

#include <iterator>

#include "game/ports.h"
#include "present/json.h"
#include "rules/board.h"

namespace present {

namespace {

// Each value is the compiler's, never written down; each list must name
// every value of its enum (the asserts check the count).
template <typename Enum>
struct Named {
  const char* name;
  Enum value;
};

constexpr Named<TurnState> kTurnStates[] = {{"Idle", TurnState::Idle},
                                            {"Starting", TurnState::Starting},
                                            {"UserTurn", TurnState::UserTurn},
                                            {"ComputerFirst", TurnState::ComputerFirst},
                                            {"ComputerTurn", TurnState::ComputerTurn}};
// Holds when the enum counts from 0 without gaps and ComputerTurn is its last value. A value added
// before it shifts it and stops the build until the table lists it; one added after it must be put
// in the table and named here instead.
static_assert(std::size(kTurnStates) == static_cast<size_t>(TurnState::ComputerTurn) + 1);

constexpr Named<Pointer> kPointers[] = {
    {"Normal", Pointer::Normal}, {"NoPlace", Pointer::NoPlace}, {"Busy", Pointer::Busy}};
static_assert(std::size(kPointers) == static_cast<size_t>(Pointer::Busy) + 1);

constexpr Named<MessageKind> kMessageKinds[] = {
    {"Plain", MessageKind::Plain},       {"Info", MessageKind::Info},
    {"Warning", MessageKind::Warning},   {"Error", MessageKind::Error},
    {"Question", MessageKind::Question}, {"Caution", MessageKind::Caution}};
static_assert(std::size(kMessageKinds) == static_cast<size_t>(MessageKind::Caution) + 1);

constexpr Named<Answer> kAnswers[] = {{"Ok", Answer::Ok}, {"Yes", Answer::Yes}, {"No", Answer::No}};
static_assert(std::size(kAnswers) == static_cast<size_t>(Answer::No) + 1);

// Held as plain int, and no assert counts this table, so a new colour has to be added by hand.
constexpr Named<int> kColours[] = {{"Empty", Empty}, {"White", White}, {"Black", Black}};

template <typename Enum, size_t N>
std::string Object(const Named<Enum> (&values)[N]) {
  std::string json = "{";
  // The comma goes before each entry but the first: kColours gives
  // {"Empty":0,"White":1,"Black":2}.
  for (size_t i = 0; i < N; ++i)
    json += (i ? "," : "") + JsonString(values[i].name) + ':' +
            std::to_string(static_cast<int>(values[i].value));
  return json + '}';
}

}  // namespace

std::string EnumsJson() {
  return "{\"TurnState\":" + Object(kTurnStates) + ",\"Pointer\":" + Object(kPointers) +
         ",\"MessageKind\":" + Object(kMessageKinds) + ",\"Answer\":" + Object(kAnswers) +
         ",\"Colour\":" + Object(kColours) + '}';
}

}  // namespace present
