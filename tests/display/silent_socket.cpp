// A socket that takes a server's place and never answers, for the end-to-end tests:
// `vortan_silent_socket PATH` listens on PATH (a compositor's socket), or on the abstract
// name after an "@" (an X server's, as "@/tmp/.X11-unix/X7393"), lets connections in, reads
// nothing, says "listening" once it does, and nothing more until it is killed.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstddef>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path)) {
    std::fprintf(stderr, "usage: vortan_silent_socket PATH|@NAME\n");
    return 2;
  }
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, argv[1]);
  socklen_t length = sizeof address;
  if (argv[1][0] == '@') {  // the abstract namespace: a leading zero byte, the name's own length
    address.sun_path[0] = '\0';
    length = socklen_t(offsetof(sockaddr_un, sun_path) + std::strlen(argv[1]));
  }
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
    std::perror("vortan_silent_socket");
    return 1;
  }
  std::puts("listening");
  std::fflush(stdout);
  for (;;) pause();
}
