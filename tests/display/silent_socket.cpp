// A socket that takes a compositor's place and never answers, for the Wayland end-to-end
// tests: `vortan_silent_socket PATH` listens on PATH, lets connections in, reads nothing and
// says nothing until it is killed.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path)) {
    std::fprintf(stderr, "usage: vortan_silent_socket PATH\n");
    return 2;
  }
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, argv[1]);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    std::perror("vortan_silent_socket");
    return 1;
  }
  for (;;) pause();
}
