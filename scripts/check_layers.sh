#!/usr/bin/env bash
# Checks the direction of every dependency in src/: a file includes only headers of its own
# folder and of the folders below it, in the order of TABLO_LAYERS in CMakeLists.txt; and only
# platform/ reaches the operating system: outside it no file includes SDL, the browser's
# emscripten headers or the headers of the
# process and the file system, and no code (comments and string literals aside) names what
# opens files, reads the environment, talks to sockets or terminals, handles signals or asks
# for the program's name. Writing to the standard output and error streams is allowed
# (std::printf, std::puts, std::fputs, std::fprintf(stderr, ...), std::cerr): that is how the
# programs answer and report errors.
# Prints each offending line as FILE:LINE and fails when there is one.
set -eu
# The tree checked: the repository, or ROOT when given (the script's own test).
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
read -r -a layers <<<"$(sed -n 's/^set(TABLO_LAYERS \(.*\))$/\1/p' "$root/CMakeLists.txt")"
[ ${#layers[@]} -gt 0 ] || { echo "check_layers: no TABLO_LAYERS in CMakeLists.txt" >&2; exit 2; }

rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

# Headers that touch the process or the file system: the platform layer's alone.
system_only='SDL|emscripten|filesystem|fstream|csignal|signal\.h|unistd\.h|dirent\.h|sys/[a-z_]+\.h|fcntl\.h|termios\.h'

# The names of the system's calls and types that only platform/ may use, as Perl patterns; the
# check reads the code with its comments and string literals blanked out.
forbidden=(
  '\b(fopen|freopen|fdopen|popen|pclose|tmpfile|tmpnam|fread|fclose|fseek|ftell|FILE)\b'
  '\b(i|o)?fstream\b'
  '\bfprintf\s*\((?!\s*std(err|out)\b)'
  '\b(getenv|secure_getenv|setenv|unsetenv|putenv|environ)\b'
  '(^|[^\w.>:\s])\s*(::)?open\s*\(|\breturn\s+(::)?open\s*\('
  '\b(socket|getaddrinfo|termios|tcgetattr|tcsetattr|tcflush|tcdrain|cfmakeraw|cfsetspeed)\b'
  '\bSDL_?\w*'
  '\b(signal|sigaction|sigprocmask|SIG[A-Z]+)\b'
  '\bprogram_invocation_\w*'
  '\bstd::system\s*\('
)

status=0
cd "$root/src"
for dir in */; do
  dir="${dir%/}"
  own=$(rank "$dir")
  if [ "$own" -lt 0 ]; then
    echo "src/$dir: a folder that is not a layer (add it to TABLO_LAYERS)"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    if [[ "$text" =~ \#include\ *\"([a-z_]+)/ ]]; then
      to="${BASH_REMATCH[1]}"
      if [ "$(rank "$to")" -gt "$own" ]; then
        echo "src/$file:$line: $dir/ includes $to/, a layer above it: $text"
        status=1
      fi
    elif [ "$dir" != platform ] && [[ "$text" =~ \#include\ *\<($system_only) ]]; then
      echo "src/$file:$line: only platform/ may include this: $text"
      status=1
    fi
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include' -r "$dir" --include='*.h' --include='*.cpp')
done
# Every use of a forbidden name outside platform/, as FILE:LINE: the name and the line.
uses=$(find . -path ./platform -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort |
  FORBIDDEN="$(IFS='|'; echo "${forbidden[*]}")" perl -e '
    my $bad = qr/$ENV{FORBIDDEN}/;
    while (my $path = <STDIN>) {
      chomp $path;
      open(my $in, "<", $path) or die "$path: $!";
      local $/;
      my $code = <$in>;
      my $text = $code;
      # Blank out comments, string and character literals, keeping the lines where they are.
      $code =~ s{("(?:[^"\\\n]|\\.)*"|\x27(?:[^\x27\\\n]|\\.){1,8}\x27|//[^\n]*|/\*.*?\*/)}
                {(my $m = $1) =~ s/[^\n]/ /g; $m}gse;
      my @lines = split /\n/, $code, -1;
      my @shown = split /\n/, $text, -1;
      for my $i (0 .. $#lines) {
        next if $lines[$i] =~ /^\s*#\s*include\b/;  # the includes are checked above
        if ($lines[$i] =~ $bad) {
          (my $name = $&) =~ s/^[^\w:]*|\s*\($//g;
          (my $line = $shown[$i]) =~ s/^\s+//;
          printf "src/%s:%d: only platform/ may use the operating system (%s): %s\n",
                 substr($path, 2), $i + 1, $name, $line;
        }
      }
    }')
if [ -n "$uses" ]; then
  echo "$uses"
  status=1
fi
[ $status -eq 0 ] && echo "layers: ${layers[*]}: every include goes down, only platform/ uses the system"
exit $status
