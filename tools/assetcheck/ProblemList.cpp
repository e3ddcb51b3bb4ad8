/*
 * Collects problems in the order found, refusing exact repeats, and formats them for the report.
 * Add is the way in; the counting, filtering and printing methods only read the list.
 */
#include "tools/assetcheck/ProblemList.h"

#include <set>
#include <utility>

void ProblemList::Add(std::string file, std::string where, std::string what) {
  Problem problem{std::move(file), std::move(where), std::move(what)};
  // A repeat must match in all three parts, so two different faults at one place are both kept.
  // Has must run before the move empties `problem`.
  if (!Has(problem)) problems_.push_back(std::move(problem));
}

bool ProblemList::Has(const Problem& problem) const {
  for (const Problem& known : problems_) {
    if (known.file == problem.file && known.where == problem.where && known.what == problem.what) return true;
  }
  return false;
}

std::size_t ProblemList::fileCount() const {
  std::set<std::string> files;
  for (const Problem& problem : problems_) files.insert(problem.file);
  return files.size();
}

std::vector<Problem> ProblemList::In(const std::string& file) const {
  std::vector<Problem> found;
  for (const Problem& problem : problems_) {
    if (problem.file == file) found.push_back(problem);
  }
  return found;
}

std::string ProblemList::Line(const Problem& problem) {
  std::string line = problem.file + ": ";
  // An empty `where` is left out with its separator, giving "file: what".
  if (!problem.where.empty()) line += problem.where + ": ";
  return line + problem.what;
}

void ProblemList::Print(std::ostream& out) const {
  for (const Problem& problem : problems_) out << Line(problem) << '\n';
}
