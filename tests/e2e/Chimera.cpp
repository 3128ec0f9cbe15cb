/*
 * Starts the chimera executable in a forked child with its output and errors sent into one pipe,
 * which the parent reads to its end before collecting the exit status or signal.
 */
#include "Chimera.h"

#include <cstdio>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace chimera::testing {

void ExecChimera(const std::vector<std::string>& arguments) {
  std::string program = CHIMERA_EXECUTABLE;
  // execv takes pointers to writable characters, so the arguments are copied; the copies stay
  // alive until the program is replaced.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{program.data()};
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
  // from the test process, which would otherwise run or be written a second time.
  _exit(127);
}

ProcessResult RunChimera(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    ExecChimera(arguments);
  }
  // While the parent holds a writing end open, read never reports the end of the output and the
  // loop below would not finish.
  close(pipeEnds[1]);
  ProcessResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  // Waiting comes after the reading: a child that fills the pipe blocks until someone reads it, so
  // waiting first could leave both stuck.
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string SourceAssets() { return std::string(CHIMERA_SOURCE_DIR) + "/assets"; }

}  // namespace chimera::testing
