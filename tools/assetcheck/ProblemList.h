#pragma once
// What the checker found wrong: one line per problem, naming the file it is in (relative to
// the content root), where in that file when it applies, and what is wrong.
//
//   Data/Map/default/3.txt: objs[0].k: key 5 is not in the ds table (keys 1, 2)
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct Problem {
  std::string file;   // relative to the content root, with its extension when it exists
  std::string where;  // object path, field or index inside the file; may be empty
  std::string what;
};

class ProblemList {
 public:
  void Add(std::string file, std::string where, std::string what);
  // The same problem twice (one broken file met from several places) is kept once.
  bool Has(const Problem& problem) const;

  const std::vector<Problem>& all() const { return problems_; }
  std::size_t size() const { return problems_.size(); }
  bool empty() const { return problems_.empty(); }
  // How many different files have problems.
  std::size_t fileCount() const;
  // Problems whose file is `file`.
  std::vector<Problem> In(const std::string& file) const;

  // One line per problem, in the order found.
  void Print(std::ostream& out) const;
  static std::string Line(const Problem& problem);

 private:
  std::vector<Problem> problems_;
};
