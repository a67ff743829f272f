# shellcheck shell=bash
# bide_araua.sh: which paths each tool of the build and of the checks
# cannot take, in one place. Sourced (bash), it defines bide_araua; run
# (bash ezarpenak/bide_araua.sh TOOL PATH), it answers once, as the
# function does, so that CMake asks it too.
#
# bide_araua TOOL PATH: whether TOOL cannot take PATH. When it cannot, the
# one line that names the path, the character and what to do is printed,
# and the status is 0; when it can, nothing, and the status is 1. An
# unknown TOOL is status 2. The tools, and what each is given:
#   cmake    the sources' and the build's folders, for CMake and Ninja;
#   lto      TMPDIR, where GCC's link-time optimiser writes its files (a
#            third argument names GCC's driver, g++ by default);
#   testbed  a folder that reprotest's testbed is given;
#   sbuild   a path that sbuild pastes into code of its own (its
#            configuration file's, HOME, its session's folders);
#   mapa     the folders that the link's path map names;
#   windres  a file's name that reaches windres's command line (the
#            resource compiler, its script and the files the script names);
#   wine     a path that wine is given: its prefix, a program it runs, the
#            folder it runs in;
#   PATH     a folder put on PATH.
# The entries of cmake, lto, testbed, mapa and windres are proven against
# the tools by the test preset's bide_araua check
# (test/egiaztapenak/bide_araua_proba.sh), which runs each in a folder
# holding each character and compares; wine's, by the windows preset's
# bide_araua_wine check (test/egiaztapenak/bide_araua_wine_proba.sh). sbuild's takes only what no shell
# or Perl quoting reads; PATH's ':' is PATH's own separator.

# bide_araua_lehena PATH CLASS: the first character of PATH in CLASS (a
# bracket expression's inside), named where it cannot be seen; status 1
# when there is none. Byte by byte (LC_ALL=C), so that a byte that is not
# UTF-8 is one character, as the file system has it.
bide_araua_lehena() {
  local LC_ALL=C bidea=$1 i c
  for ((i = 0; i < ${#bidea}; i++)); do
    c=${bidea:i:1}
    # shellcheck disable=SC2254 # CLASS is a pattern
    case $c in
      [$2])
        case $c in
          ' ') echo "a space" ;;
          $'\t') echo "a tab" ;;
          $'\n') echo "a newline" ;;
          "'") echo "a single quote" ;;
          [[:print:]]) echo "'$c'" ;;
          *) printf 'the byte 0x%02x\n' "'$c" ;;
        esac
        return 0
        ;;
    esac
  done
  return 1
}

# cmake_bertsioa: the installed CMake's version as MAJOR*100+MINOR, or 0
# where there is none yet (the first command installs it).
cmake_bertsioa() {
  local lerroa
  lerroa=$(cmake --version 2>/dev/null | head -n 1) || true
  if [[ $lerroa =~ ([0-9]+)\.([0-9]+) ]]; then
    echo $((BASH_REMATCH[1] * 100 + BASH_REMATCH[2]))
  else
    echo 0
  fi
}

# bide_araua_cmake PATH: what CMake (3.25, 3.31 and 4.3, Debian's) and
# Ninja cannot build in. Every other character the file system allows
# builds, a tab, a quote, a backquote and a '$' among them.
bide_araua_cmake() {
  local zer
  case $1 in
    *\\*) zer="a backslash, which CMake reads as a folder separator" ;;
    *'"'*) zer="a double quote, which CMake's compiler checks write unescaped into CMake code" ;;
    *';'*) zer="a semicolon, which CMake reads as a list separator" ;;
    *'|'*) zer="a '|', which Ninja's build files cannot hold in a path" ;;
    *$'\n'*) zer="a newline, which neither CMake nor Ninja can hold in a path" ;;
    *'<'* | *'>'*)
      zer="a '$(tr -cd '<>' <<<"$1" | cut -c1)', which CMake refuses in a custom target's output, and every target's output is in the build folder"
      ;;
    *'#'*)
      # Taken from 3.31 on.
      [ "$(cmake_bertsioa)" -lt 331 ] || return 1
      zer="a '#', which CMake before 3.31 refuses in a custom target's output, and every target's output is in the build folder"
      ;;
    *'['* | *']'*)
      zer="a '$(tr -cd '][' <<<"$1" | cut -c1)', which CMake reads as a bracket of a list, so that a list of the build's files no longer splits"
      ;;
    *"\${"*) zer="'\${', which CMake reads as a variable in the code it writes (its compiler checks, the install script)" ;;
    *)
      if [[ $1 =~ \$\([A-Za-z_]*\) ]]; then
        # CMake takes a $(NAME) of a path, NAME of letters and '_', for a
        # make variable, and writes it into Ninja's rules unescaped.
        zer="'${BASH_REMATCH[0]}', which CMake writes into Ninja's rules as a make variable"
      elif ! printf '%s' "$1" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 && [ "$(cmake_bertsioa)" -ge 400 ]; then
        # CMake 4 reads its install script's path as UTF-8.
        zer="a byte that is not UTF-8, where CMake 4 cannot find its own install script"
      else
        return 1
      fi
      ;;
  esac
  echo "the folder '$1' holds $zer: use a folder whose path holds none of \\ \" ; | # < > [ ] \${ \$(NAME), a newline or a byte that is not UTF-8"
}

# What a shell reads as code, where a tool pastes a path unquoted into a
# command line: every character but letters, digits and . _ / + , : @ % = ~ -.
bide_araua_ez_arrunta='^[:alnum:]._/+,:@%=~-'
# bide_araua_lto COMPILER: what the lto-wrapper of GCC COMPILER cannot
# take in TMPDIR, as a bracket expression's inside. It writes the paths of
# its files there into a makefile, where make reads # $ : ; = | and white
# space, and a quote ends the quotes they stand in; before GCC 16 the
# shell of make's commands, which pastes some of them unquoted, also reads
# " and `, and before GCC 14 & ( ) < > \ too. A GCC between those seen
# (12, 14, 16) is taken to be as the older.
bide_araua_lto() {
  local suretan='#$'"'"':;=|[:space:]' nagusia
  nagusia=$("$1" -dumpversion 2>/dev/null) || nagusia=0
  nagusia=${nagusia%%.*}
  [[ $nagusia =~ ^[0-9]+$ ]] || nagusia=0
  [ "$nagusia" -ge 16 ] || suretan+='"`'
  [ "$nagusia" -ge 14 ] || suretan+="&()<>\\\\"
  echo "$suretan"
}

bide_araua() {
  local tresna=$1 bidea=$2 zer
  case $tresna in
    cmake) bide_araua_cmake "$bidea" ;;
    lto)
      # The compiler, GCC's driver: the build's, or g++.
      local gcc=${3:-g++} karaktereak
      karaktereak=$(bide_araua_lto "$gcc")
      zer=$(bide_araua_lehena "$bidea" "$karaktereak") || return 1
      echo "TMPDIR '$bidea' holds $zer, which the link-time optimiser of $gcc writes into a makefile and its commands: set TMPDIR to a folder whose path holds only letters, digits and . _ / + , @ % ~ -, such as /tmp"
      ;;
    testbed)
      # reprotest's testbed protocol splits its replies at white space, and
      # its commands paste the testbed's folder into a shell's command line
      # unquoted; it cannot find a folder whose name is not UTF-8.
      if zer=$(bide_araua_lehena "$bidea" '"$&'"'"'();<>\\`|[:space:]'); then
        :
      elif ! printf '%s' "$bidea" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
        zer="a byte that is not UTF-8"
      else
        return 1
      fi
      echo "the path '$bidea' holds $zer, which reprotest's testbed cannot take (it splits its replies at white space and pastes the path into a shell's command line)"
      ;;
    sbuild)
      zer=$(bide_araua_lehena "$bidea" "$bide_araua_ez_arrunta") || return 1
      echo "the path '$bidea' holds $zer, which sbuild would read as code where it pastes the path into Perl or a shell: set TMPDIR to a folder whose path holds only letters, digits and . _ / + , : @ % = ~ -, such as /tmp"
      ;;
    mapa)
      # GCC's lto-wrapper compiles the link's code through a makefile of
      # its own, whose commands paste the options in single quotes,
      # unescaped, for a shell: a quote ends them there (and a backquote
      # after it runs), and make reads a '$' as its own. CMake 3.25's Ninja
      # generator, besides, escapes a '$' of a link option too little for
      # the shell that runs the link, which would run a $(...) of the path.
      case $bidea in
        *"'"* | *'$'*) echo "the path '$bidea' holds a quote or a '\$', which the link's options cannot carry to GCC's link-time optimiser" ;;
        *) return 1 ;;
      esac
      ;;
    windres)
      # windres runs its C preprocessor through a shell, on a command line
      # pasted together from its own path and the script's, in double
      # quotes: what a shell still reads there, and a quote, a parenthesis
      # or a semicolon, which its own quoting does not escape.
      if [ -z "$bidea" ]; then
        zer="no character"
      else
        zer=$(bide_araua_lehena "$bidea" '"$'"'"'();\\`'$'\t\n') || return 1
      fi
      echo "the name '$bidea' holds $zer, which windres's preprocessor command cannot take: use a name without \" \$ ' ( ) ; \\ \` a tab or a newline"
      ;;
    wine)
      # wine opens every file by a Windows path, which holds no control
      # character and none of " * < > ? \ |: it cannot start a program at
      # such a path ("failed to open ...: c0000135"), nor make a prefix
      # under one ("could not load kernel32.dll, status c0000135"), and it
      # leaves a working folder there for the Windows folder.
      zer=$(bide_araua_lehena "$bidea" '"*<>?\\|'$'\001''-'$'\037') || return 1
      echo "the path '$bidea' holds $zer, which wine cannot take in a prefix's or a program's path, as no Windows path holds one: use a folder whose path holds none of \" * < > ? \\ | or a control character"
      ;;
    PATH)
      case $bidea in
        *:*) echo "the folder '$bidea' holds ':', which separates PATH's folders: use a folder without one" ;;
        *) return 1 ;;
      esac
      ;;
    *)
      echo "bide_araua: no tool '$tresna'" >&2
      return 2
      ;;
  esac
}

# Run, not sourced: one answer.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  [ "$#" -ge 2 ] || { echo "usage: $0 cmake|lto|testbed|sbuild|mapa|windres|wine|PATH PATH [COMPILER]" >&2; exit 2; }
  bide_araua "$@"
fi
