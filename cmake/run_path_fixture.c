/* A program for the run-path check to find fault with: it is linked with a run path that has an
   empty and a relative entry. */
int main(void)
{
    return 0;
}
